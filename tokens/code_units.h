#pragma once

// What the tokenizer, the property-list reader and the picture's load share
// over their two kinds of text: UTF-16 code units, and the 8-bit bytes of a
// picture file, where one byte is one code unit of its own value.

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

namespace vellum {

template <typename Unit>
concept CodeUnit = std::same_as<Unit, char16_t> || std::same_as<Unit, char>;

// The code unit's value: a byte counts unsigned, so 0xE9 is U+00E9.
constexpr char16_t unit_value(char16_t unit) { return unit; }
constexpr char16_t unit_value(char unit) { return static_cast<unsigned char>(unit); }

// Whether units are exactly the code units of key.
template <CodeUnit Unit>
constexpr bool same_units(std::basic_string_view<Unit> units, std::u16string_view key)
{
    if (units.size() != key.size()) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (unit_value(units[i]) != key[i]) {
            return false;
        }
    }
    return true;
}

// units appended to a UTF-16 text, one code unit each, for the messages
// that quote them.
template <CodeUnit Unit>
void append_units(std::u16string& out, std::basic_string_view<Unit> units)
{
    if constexpr (std::same_as<Unit, char16_t>) {
        out += units;
    } else {
        const std::size_t start = out.size();
        out.resize(start + units.size());
        for (std::size_t i = 0; i < units.size(); ++i) {
            out[start + i] = unit_value(units[i]);
        }
    }
}

// The text without the spaces (code 32, nothing else) at both ends.
// Here, to be inlined: the tokenizer trims three parts of every token.
template <CodeUnit Unit>
[[gnu::always_inline]] inline std::basic_string_view<Unit> trimmed(std::basic_string_view<Unit> text)
{
    // Most parts have no spaces at all: two tests and done.
    if (text.empty() || (text.front() != Unit{' '} && text.back() != Unit{' '})) {
        return text;
    }
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && text[first] == Unit{' '}) {
        ++first;
    }
    while (last > first && text[last - 1] == Unit{' '}) {
        --last;
    }
    return text.substr(first, last - first);
}

} // namespace vellum
