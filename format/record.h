#pragma once

// The record writer and property-list reader shared by every shape kind.
// A kind describes its fields once, as a table of properties in the order
// they are written and compared; the table names each field by a pointer
// to member, so one table serves every object of the kind.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "vellum/format/number_text.h"
#include "vellum/format/plain_number.h"
#include "vellum/tokens/code_units.h"
#include "vellum/tokens/error.h"
#include "vellum/tokens/next_token.h"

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
    using Field = std::variant<SingleField<Object>, Int16Field<Object>, Int32Field<Object>>;
    // Keys are ASCII words no longer than this.
    static constexpr std::size_t longest_key = 16;

    std::u16string_view key;
    Field field;
    // The key as bytes, zeros after it, so that a picture file's bytes are
    // compared with it a word at a time.
    std::array<char, longest_key> key_bytes{};

    constexpr Property(std::u16string_view key, Field field) : key(key), field(field)
    {
        if (key.size() > longest_key) {
            throw std::length_error("property key too long");
        }
        for (std::size_t i = 0; i < key.size(); ++i) {
            key_bytes[i] = static_cast<char>(key[i]);
        }
    }
};

// The table of an Object, deduced from the object alone.
template <typename Object>
using Properties = std::type_identity_t<std::span<const Property<Object>>>;

// Every field of a table made at compile time back to its default: the
// table unrolled into one store a field, which is what resetting a shape
// costs on every put and every new shape.
template <const auto& properties, typename Object>
void reset_fields(Object& object);

// kind "(" each property of the table that differs from its default ")"
// appended to out, so that one buffer serves many records; as bytes, one a
// code unit, for a picture file. The table is made at compile time, so the
// writer is unrolled into one test and write a property with its key,
// field and default known, as reset_fields is: what every saved shape costs.
template <const auto& properties, CodeUnit Unit, typename Object>
void append_record(std::basic_string<Unit>& out, std::u16string_view kind, const Object& object);

// A value's number: the usual texts converted here, the rest by the full
// conversions, which take them the same way.
template <CodeUnit Unit>
[[gnu::always_inline]] inline float read_single(std::basic_string_view<Unit> value)
{
    const std::optional<float> short_decimal = short_decimal_single(value);
    return short_decimal ? *short_decimal : single_from_text(value);
}

template <typename Integer, CodeUnit Unit>
[[gnu::always_inline]] inline Integer read_integer(std::basic_string_view<Unit> value)
{
    if (const std::optional<Integer> plain = plain_integer<Integer>(value)) {
        return *plain;
    }
    if constexpr (std::is_same_v<Integer, int16_t>) {
        return int16_from_text(value);
    } else {
        return int32_from_text(value);
    }
}

// Sets the fields named in list, UTF-16 text or the bytes of a picture
// file, by the same rules; every problem goes to the error log, which
// quotes bytes as the code units of their values. The caller resets the
// fields to their defaults first.
template <CodeUnit Unit, typename Object>
void read_property_list(std::u16string_view kind, Object& object, Properties<Object> properties,
    std::basic_string_view<Unit> list);
// The same for the list of a record in text whose "(" comes just before
// from, read up to the ")" that closes the record, which it finds on the
// way, so that a file's records are read in one pass. Returns the
// position of that ")"; npos, with nothing logged and the fields left
// unspecified, when the record has none. The fields and messages are
// those read_property_list gives for the record's list.
template <CodeUnit Unit, typename Object>
std::size_t read_open_property_list(std::u16string_view kind, Object& object, Properties<Object> properties,
    std::basic_string_view<Unit> text, std::size_t from);

// The reader's messages, logged.
void log_unknown_key(std::u16string_view kind, std::u16string_view key);
void log_unknown_key(std::u16string_view kind, std::string_view key);
void log_failed_conversion(std::u16string_view kind, std::u16string_view key, const Error& error);
void log_failed_conversion(std::u16string_view kind, std::string_view key, const Error& error);
// NextToken refused the rest of the list.
void log_unreadable_list(std::u16string_view kind, const Error& error);

template <const auto& properties, typename Object>
void reset_fields(Object& object)
{
    [&]<std::size_t... index>(std::index_sequence<index...>)
    {
        const auto reset = [&]<std::size_t at>() {
            constexpr auto field = std::get<properties[at].field.index()>(properties[at].field);
            object.*field.field = field.default_value;
        };
        (reset.template operator()<index>(), ...);
    }
    (std::make_index_sequence<properties.size()>());
}

// A record's bytes gathered on the stack and handed to out in one piece,
// widened where out is UTF-16, so that out grows once a record.
template <CodeUnit Unit>
class RecordBytes {
public:
    explicit RecordBytes(std::basic_string<Unit>& out) : out_(out) {}
    RecordBytes(const RecordBytes&) = delete;
    RecordBytes& operator=(const RecordBytes&) = delete;

    // Where the next count bytes go, count no more than the buffer holds.
    char* room(std::size_t count)
    {
        if (sizeof bytes_ - used_ < count) {
            hand_over();
        }
        return bytes_ + used_;
    }
    // The bytes up to end, from the last room(), are written.
    void written_to(const char* end) { used_ = static_cast<std::size_t>(end - bytes_); }
    void put(char c)
    {
        char* const at = room(1);
        *at = c;
        written_to(at + 1);
    }
    // Hands the rest to out.
    void hand_over()
    {
        if constexpr (std::is_same_v<Unit, char>) {
            out_.append(bytes_, used_);
        } else {
            const std::size_t start = out_.size();
            out_.resize(start + used_);
            char16_t* const units = out_.data() + start;
            for (std::size_t i = 0; i < used_; ++i) {
                units[i] = static_cast<unsigned char>(bytes_[i]);
            }
        }
        used_ = 0;
    }

private:
    std::basic_string<Unit>& out_;
    // Room for every record of the shape kinds, and then some.
    char bytes_[512];
    std::size_t used_ = 0;
};

namespace record_writing {

// Kinds, like keys, are ASCII words.
template <CodeUnit Unit>
[[gnu::always_inline]] inline void put_kind(RecordBytes<Unit>& bytes, std::u16string_view kind)
{
    for (const char16_t c : kind) {
        bytes.put(static_cast<char>(c));
    }
    bytes.put('(');
}

// key "(" value ")" for a field that differs from its default.
template <CodeUnit Unit, typename Object, typename Field>
[[gnu::always_inline]] inline void put_field(RecordBytes<Unit>& bytes, const Property<Object>& property,
    const Field& field, const Object& object)
{
    constexpr std::size_t longest_key = Property<Object>::longest_key;
    const auto value = object.*field.field;
    if (value == field.default_value) {
        return;
    }
    char* at = bytes.room(longest_key + 2 + number_text_room);
    // The key's bytes are zeros after it, overwritten next.
    std::memcpy(at, property.key_bytes.data(), longest_key);
    at += property.key.size();
    *at++ = '(';
    if constexpr (std::is_same_v<decltype(value), const float>) {
        at = write_single_text(at, value);
    } else {
        at = write_integer_text(at, value);
    }
    *at++ = ')';
    bytes.written_to(at);
}

} // namespace record_writing

template <const auto& properties, CodeUnit Unit, typename Object>
void append_record(std::basic_string<Unit>& out, std::u16string_view kind, const Object& object)
{
    RecordBytes<Unit> bytes(out);
    record_writing::put_kind(bytes, kind);
    [&]<std::size_t... index>(std::index_sequence<index...>)
    {
        const auto put = [&]<std::size_t at>() {
            constexpr auto field = std::get<properties[at].field.index()>(properties[at].field);
            record_writing::put_field(bytes, properties[at], field, object);
        };
        (put.template operator()<index>(), ...);
    }
    (std::make_index_sequence<std::size(properties)>());
    bytes.put(')');
    bytes.hand_over();
}

// Whether bytes are the first bytes.size() of key, 1 to 16 of them: two
// words that overlap where they do not fill the length, read from each
// side within its bounds.
template <std::size_t size>
[[gnu::always_inline]] inline bool same_key_bytes(std::string_view bytes, const std::array<char, size>& key)
{
    static_assert(size <= 16);
    const auto same_words = [&]<typename Word>(Word, std::size_t at) {
        Word left = 0;
        Word right = 0;
        std::memcpy(&left, bytes.data() + at, sizeof left);
        std::memcpy(&right, key.data() + at, sizeof right);
        return left == right;
    };
    const std::size_t n = bytes.size();
    if (n >= 8) {
        return same_words(uint64_t{}, 0) && same_words(uint64_t{}, n - 8);
    }
    if (n >= 4) {
        return same_words(uint32_t{}, 0) && same_words(uint32_t{}, n - 4);
    }
    return bytes[0] == key[0] && bytes[n / 2] == key[n / 2] && bytes[n - 1] == key[n - 1];
}

// The property of properties whose key is exactly key, searched from start
// on and then from the beginning; properties.size() when there is none.
// Lists mostly hold their keys in table order, so a search from after the
// key found last mostly stops at its first step; keys are unique, so where
// it starts cannot change which key matches.
template <CodeUnit Unit, typename Object>
std::size_t property_index(Properties<Object> properties, std::basic_string_view<Unit> key, std::size_t start)
{
    // Length first: most keys differ in it.
    const auto matches = [&](std::size_t index) {
        const Property<Object>& candidate = properties[index];
        if (candidate.key.size() != key.size()) {
            return false;
        }
        if constexpr (std::is_same_v<Unit, char>) {
            return same_key_bytes(key, candidate.key_bytes);
        } else {
            return candidate.key[0] == key[0] && same_units(key, candidate.key);
        }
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

namespace record_reading {

// Sets the field of property from value; throws the conversion's error,
// leaving the field as it was.
template <CodeUnit Unit, typename Object>
[[gnu::always_inline]] inline void set_field(Object& object, const Property<Object>& property,
    std::basic_string_view<Unit> value)
{
    std::visit(
        [&](const auto& field) {
            using Field = std::remove_cvref_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, SingleField<Object>>) {
                object.*field.field = read_single(value);
            } else if constexpr (std::is_same_v<Field, Int16Field<Object>>) {
                object.*field.field = read_integer<int16_t>(value);
            } else {
                object.*field.field =
                    field.reads_as_int16 ? read_integer<int16_t>(value) : read_integer<int32_t>(value);
            }
        },
        property.field);
}

// read_property_list, its key search starting at start.
template <CodeUnit Unit, typename Object>
void read_list_from(std::u16string_view kind, Object& object, Properties<Object> properties,
    std::basic_string_view<Unit> list, std::size_t start)
{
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
            set_field(object, properties[found], value);
        } catch (const Error& error) {
            log_failed_conversion(kind, key, error);
        }
    }
}

// The rest of read_open_property_list from at, where the list's next
// property starts, once a property does not read as the usual one:
// failure is the error of converting the value of failed_key just before
// at, if that was what stopped it, logged only when the record closes.
template <CodeUnit Unit, typename Object>
[[gnu::cold, gnu::noinline]] std::size_t rest_of_open_list(std::u16string_view kind, Object& object,
    Properties<Object> properties, std::basic_string_view<Unit> text, std::size_t at, std::size_t start,
    std::basic_string_view<Unit> failed_key, const Error* failure)
{
    std::ptrdiff_t depth = 1;
    const std::size_t end = token_scan::closing_position(text, at, depth);
    if (depth != 0) {
        return text.npos;
    }
    if (failure != nullptr) {
        log_failed_conversion(kind, failed_key, *failure);
    }
    read_list_from(kind, object, properties, trimmed(text.substr(at, end - at)), start);
    return end;
}

} // namespace record_reading

template <CodeUnit Unit, typename Object>
void read_property_list(std::u16string_view kind, Object& object, Properties<Object> properties,
    std::basic_string_view<Unit> list)
{
    record_reading::read_list_from(kind, object, properties, list, 0);
}

template <CodeUnit Unit, typename Object>
std::size_t read_open_property_list(std::u16string_view kind, Object& object, Properties<Object> properties,
    std::basic_string_view<Unit> text, std::size_t from)
{
    // Each property is taken straight off text while it reads as the
    // usual key "(" value ")" between the record's parentheses: a key of
    // the table holds no parenthesis, so its "(" and the ")" matching it
    // lie inside the list, where the list's own tokenizing finds them too.
    // Anything else, and every message, waits until the record's ")" is
    // known, and the rest of the list is then read as read_property_list
    // reads it.
    const Unit* const units = text.data();
    std::size_t start = 0;
    std::size_t at = from;
    for (;;) {
        std::size_t key_start = at;
        while (key_start < text.size() && units[key_start] == Unit{' '}) {
            ++key_start;
        }
        if (key_start == text.size()) [[unlikely]] {
            break;
        }
        if (units[key_start] == Unit{')'}) {
            return key_start;
        }
        const std::size_t key_size = token_scan::first_opening(text.substr(key_start));
        if (key_size == text.npos) [[unlikely]] {
            break;
        }
        const std::size_t open = key_start + key_size;
        const std::basic_string_view<Unit> key =
            trimmed(std::basic_string_view<Unit>(units + key_start, open - key_start));
        const std::size_t found = property_index<Unit, Object>(properties, key, start);
        if (found == properties.size()) [[unlikely]] {
            break;
        }
        std::size_t close = token_scan::plain_value_end(text, open + 1);
        if (close == text.npos) {
            std::ptrdiff_t depth = 1;
            close = token_scan::closing_position(text, open + 1, depth);
            if (depth != 0) [[unlikely]] {
                break;
            }
        }
        at = close + 1;
        start = found + 1;
        try {
            record_reading::set_field(object, properties[found],
                trimmed(std::basic_string_view<Unit>(units + open + 1, close - open - 1)));
        } catch (const Error& error) {
            return record_reading::rest_of_open_list(kind, object, properties, text, at, start, key, &error);
        }
    }
    return record_reading::rest_of_open_list(kind, object, properties, text, at, start, {}, nullptr);
}

} // namespace vellum
