#pragma once

// The record writer and property-list reader shared by every shape kind.
// A shape describes its fields as a table of properties, in the order
// they are written and compared.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace vellum {

struct SingleField {
    float* field;
    float default_value;
};

struct Int16Field {
    int16_t* field;
    int16_t default_value;
};

// A 32-bit field; a style code is read as a 16-bit number and widened.
struct Int32Field {
    int32_t* field;
    int32_t default_value;
    bool reads_as_int16 = false;
};

struct Property {
    std::u16string_view key;
    std::variant<SingleField, Int16Field, Int32Field> field;
};

// A shape's table: at most nine properties, kept on the stack.
struct PropertyTable {
    std::array<Property, 9> items;
    std::size_t count = 0;

    std::span<const Property> view() const { return {items.data(), count}; }
};

// kind "(" each property that differs from its default ")".
std::u16string written_record(std::u16string_view kind, std::span<const Property> properties);
// The same record appended to out, so that one buffer serves many records.
void append_record(std::u16string& out, std::u16string_view kind, std::span<const Property> properties);

// Sets the fields named in list; every problem goes to the error log.
// The caller resets the fields to their defaults first.
void read_property_list(std::u16string_view kind, std::span<const Property> properties, std::u16string_view list);

} // namespace vellum
