#pragma once

// Typed tests that run one table of cases over both kinds of text the
// readers take: UTF-16, and the bytes of a picture file, one a code unit.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "vellum/conversions/text.h"
#include "vellum/tokens/code_units.h"

namespace vellum::testing {

using CodeUnitTypes = ::testing::Types<char16_t, char>;

// Names the instantiations "Utf16" and "Bytes".
struct CodeUnitName {
    template <typename Unit>
    static std::string GetName(int)
    {
        return std::is_same_v<Unit, char> ? "Bytes" : "Utf16";
    }
};

// A case's text as Unit code units: as it is, or one byte a code unit
// (a code unit above 255, which no byte has, as "?").
template <typename Unit>
std::basic_string<Unit> as_units(std::u16string_view text)
{
    if constexpr (std::is_same_v<Unit, char>) {
        return latin1_from_text(text);
    } else {
        return std::u16string(text);
    }
}

// Units back as UTF-16 text, one code unit each, to compare with a case.
template <typename Unit>
std::u16string as_text(std::basic_string_view<Unit> units)
{
    std::u16string text;
    append_units(text, units);
    return text;
}

} // namespace vellum::testing
