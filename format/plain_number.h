#pragma once

// The fast paths of the number conversions (format/number_text.h), inline
// so that the property-list reader converts the usual texts where it finds
// them. Each gives nothing for a text it does not take; the full
// conversion then decides, so the result is the same either way.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "vellum/tokens/code_units.h"

namespace vellum {

// An optional "-" and up to nine digits that fit the type.
template <typename Integer, CodeUnit Unit>
[[gnu::always_inline]] inline std::optional<Integer> plain_integer(std::basic_string_view<Unit> text)
{
    constexpr std::size_t most_digits = 9;
    const bool negative = !text.empty() && text[0] == Unit{'-'};
    const std::size_t first = negative ? 1 : 0;
    if (text.size() == first || text.size() - first > most_digits) {
        return std::nullopt;
    }
    int64_t magnitude = 0;
    for (std::size_t i = first; i < text.size(); ++i) {
        const auto digit = static_cast<uint32_t>(unit_value(text[i])) - uint32_t{'0'};
        if (digit > 9) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + digit;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<Integer>::min() || value > std::numeric_limits<Integer>::max()) {
        return std::nullopt;
    }
    return static_cast<Integer>(value);
}

// An optional "-", then digits with at most one ".", at least one digit:
// up to nine digits in all, at most ten after the point, and no more than
// 2^24 as an integer without the point. Both that integer and the power of
// ten it is divided by are singles exactly (5^10 < 2^24), and a division
// rounds once to the nearest, ties to even, as from_chars does: the same
// single, bit for bit. Where the division is carried out wider (x87), the
// quotient of two singles rounded to 64 or 53 bits and then to 24 is still
// the nearest (at least 2 × 24 + 2 bits suffice).
template <CodeUnit Unit>
[[gnu::always_inline]] inline std::optional<float> short_decimal_single(std::basic_string_view<Unit> text)
{
    static constexpr float powers_of_ten[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    constexpr std::size_t most_digits = 9;
    constexpr uint32_t largest_exact = uint32_t{1} << 24;
    const bool negative = !text.empty() && text[0] == Unit{'-'};
    std::size_t i = negative ? 1 : 0;
    // Nine digits and a point, or the text is not one of these.
    if (text.size() - i > most_digits + 1) {
        return std::nullopt;
    }
    uint32_t integer = 0;
    std::size_t digit_count = 0;
    std::size_t point = text.size();
    for (; i < text.size(); ++i) {
        const auto digit = static_cast<uint32_t>(unit_value(text[i])) - uint32_t{'0'};
        if (digit <= 9) {
            integer = integer * 10 + digit;
            ++digit_count;
        } else if (text[i] == Unit{'.'} && point == text.size()) {
            point = i;
        } else {
            return std::nullopt;
        }
    }
    if (digit_count == 0 || digit_count > most_digits || integer > largest_exact) {
        return std::nullopt;
    }
    const std::size_t fraction_digits = point == text.size() ? 0 : text.size() - point - 1;
    const float magnitude = static_cast<float>(integer) / powers_of_ten[fraction_digits];
    return negative ? -magnitude : magnitude;
}

} // namespace vellum
