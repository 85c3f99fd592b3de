#pragma once

// The record writer and property-list reader shared by every shape kind.
// A kind describes its fields once, as a table of properties in the order
// they are written and compared; the table names each field by a pointer
// to member, so one table serves every object of the kind.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "format/number_text.h"
#include "tokens/code_units.h"
#include "tokens/error.h"
#include "tokens/next_token.h"

namespace vellum {

template <typename Object>
struct SingleField {
    float Object::*field;
    float default_value;
};

template <typename Object>
struct Int16Field {
    int16_t Object::*field;
    int16_t default_value;
};

// A 32-bit field; a style code is read as a 16-bit number and widened.
template <typename Object>
struct Int32Field {
    int32_t Object::*field;
    int32_t default_value;
    bool reads_as_int16 = false;
};

template <typename Object>
struct Property {
    std::u16string_view key;
    std::variant<SingleField<Object>, Int16Field<Object>, Int32Field<Object>> field;
};

// The table of an Object, deduced from the object alone.
template <typename Object>
using Properties = std::type_identity_t<std::span<const Property<Object>>>;

// Every field of the table back to its default.
template <typename Object>
void reset_fields(Object& object, Properties<Object> properties);

// kind "(" each property that differs from its default ")".
template <typename Object>
std::u16string written_record(std::u16string_view kind, const Object& object, Properties<Object> properties);
// The same record appended to out, so that one buffer serves many records;
// as bytes, one a code unit, for a picture file.
template <CodeUnit Unit, typename Object>
void append_record(std::basic_string<Unit>& out, std::u16string_view kind, const Object& object,
                   Properties<Object> properties);

// Sets the fields named in list, UTF-16 text or the bytes of a picture
// file, by the same rules; every problem goes to the error log, which
// quotes bytes as the code units of their values. The caller resets the
// fields to their defaults first.
template <CodeUnit Unit, typename Object>
void read_property_list(std::u16string_view kind, Object& object, Properties<Object> properties,
                        std::basic_string_view<Unit> list);

// The reader's messages, logged.
void log_unknown_key(std::u16string_view kind, std::u16string_view key);
void log_unknown_key(std::u16string_view kind, std::string_view key);
void log_failed_conversion(std::u16string_view kind, std::u16string_view key, const Error& error);
void log_failed_conversion(std::u16string_view kind, std::string_view key, const Error& error);
// NextToken refused the rest of the list.
void log_unreadable_list(std::u16string_view kind, const Error& error);

template <typename Object>
void reset_fields(Object& object, Properties<Object> properties)
{
    for (const Property<Object>& property : properties) {
        std::visit([&](const auto& field) { object.*field.field = field.default_value; }, property.field);
    }
}

template <typename Object>
std::u16string written_record(std::u16string_view kind, const Object& object, Properties<Object> properties)
{
    std::u16string record;
    append_record(record, kind, object, properties);
    return record;
}

// A kind or key, all ASCII, as code units of the output.
template <CodeUnit Unit>
void append_word(std::basic_string<Unit>& out, std::u16string_view word)
{
    if constexpr (std::is_same_v<Unit, char16_t>) {
        out += word;
    } else {
        for (const char16_t c : word) {
            out += static_cast<char>(c);
        }
    }
}

template <CodeUnit Unit, typename Object>
void append_record(std::basic_string<Unit>& out, std::u16string_view kind, const Object& object,
                   Properties<Object> properties)
{
    append_word(out, kind);
    out += Unit{'('};
    for (const Property<Object>& property : properties) {
        std::visit(
            [&](const auto& field) {
                const auto value = object.*field.field;
                if (value == field.default_value) {
                    return;
                }
                append_word(out, property.key);
                out += Unit{'('};
                if constexpr (std::is_same_v<decltype(value), const float>) {
                    append_single_text(out, value);
                } else {
                    append_integer_text(out, value);
                }
                out += Unit{')'};
            },
            property.field);
    }
    out += Unit{')'};
}

// The property of properties whose key is exactly key, searched from start
// on and then from the beginning; properties.size() when there is none.
// Lists mostly hold their keys in table order, so a search from after the
// key found last mostly stops at its first step; keys are unique, so where
// it starts cannot change which key matches.
template <CodeUnit Unit, typename Object>
std::size_t property_index(Properties<Object> properties, std::basic_string_view<Unit> key, std::size_t start)
{
    // Length and first unit first: most keys differ in one of them.
    const auto matches = [&](std::size_t index) {
        const std::u16string_view candidate = properties[index].key;
        return candidate.size() == key.size() && candidate[0] == unit_value(key[0]) && same_units(key, candidate);
    };
    if (key.empty()) {
        return properties.size();
    }
    for (std::size_t index = start; index < properties.size(); ++index) {
        if (matches(index)) {
            return index;
        }
    }
    for (std::size_t index = 0; index < start && index < properties.size(); ++index) {
        if (matches(index)) {
            return index;
        }
    }
    return properties.size();
}

template <CodeUnit Unit, typename Object>
void read_property_list(std::u16string_view kind, Object& object, Properties<Object> properties,
                        std::basic_string_view<Unit> list)
{
    std::size_t start = 0;
    std::basic_string_view<Unit> rest = list;
    while (!rest.empty()) {
        std::basic_string_view<Unit> key;
        std::basic_string_view<Unit> value;
        try {
            next_token(rest, key, value);
        } catch (const Error& error) {
            // The rest cannot be shortened, so taking tokens again would
            // never end; what was set so far stays.
            log_unreadable_list(kind, error);
            return;
        }
        const std::size_t found = property_index<Unit, Object>(properties, key, start);
        if (found == properties.size()) [[unlikely]] {
            log_unknown_key(kind, key);
            continue;
        }
        start = found + 1;
        try {
            std::visit(
                [&](const auto& field) {
                    using Field = std::remove_cvref_t<decltype(field)>;
                    if constexpr (std::is_same_v<Field, SingleField<Object>>) {
                        object.*field.field = single_from_text(value);
                    } else if constexpr (std::is_same_v<Field, Int16Field<Object>>) {
                        object.*field.field = int16_from_text(value);
                    } else {
                        object.*field.field = field.reads_as_int16 ? int16_from_text(value) : int32_from_text(value);
                    }
                },
                properties[found].field);
        } catch (const Error& error) {
            log_failed_conversion(kind, key, error);
        }
    }
}

} // namespace vellum
