#include "format/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "format/decimal_number.h"
#include "tokens/error_codes.h"

namespace vellum {

namespace {

constexpr int significant_digits = 7;

std::u16string widened(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

// Positional form of digits (no trailing zeros) times ten to exponent,
// where exponent is that of the first digit.
std::string positional_text(const std::string& digits, int exponent)
{
    std::string text;
    if (exponent < 0) {
        text = "0.";
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
        return text;
    }
    const auto integer_count = static_cast<std::size_t>(exponent) + 1;
    text = digits.substr(0, integer_count);
    if (digits.size() <= integer_count) {
        text.append(integer_count - digits.size(), '0');
    } else {
        text += '.';
        text.append(digits, integer_count);
    }
    return text;
}

std::string exponent_text(const std::string& digits, int exponent)
{
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) {
        text += '.';
        text.append(digits, 1);
    }
    text += exponent < 0 ? "E-" : "E+";
    const std::string magnitude = std::to_string(std::abs(exponent));
    if (magnitude.size() < 2) {
        text += '0';
    }
    text += magnitude;
    return text;
}

std::string finite_magnitude_text(float magnitude)
{
    // d.dddddde±x: correctly rounded to seven digits, with the exponent of
    // the rounded value.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                      significant_digits - 1);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = scientific.find('e');
    std::string digits(1, scientific[0]);
    digits += scientific.substr(2, e - 2);
    digits.erase(digits.find_last_not_of('0') + 1);
    const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
    if (exponent < -4 || exponent >= significant_digits) {
        return exponent_text(digits, exponent);
    }
    return positional_text(digits, exponent);
}

// Builds the digits and exponent back into a text that from_chars reads
// with a single rounding to the nearest float.
float rounded_single(const DecimalNumber& number)
{
    // Beyond these the value is certainly above the largest float, or
    // certainly below half the smallest subnormal.
    constexpr int64_t largest_integer_digit_count = 39;
    constexpr int64_t smallest_integer_digit_count = -45;
    const float zero = number.negative ? -0.0f : 0.0f;
    const int64_t count = number.integer_digit_count();
    if (number.digits.empty() || count < smallest_integer_digit_count) {
        return zero;
    }
    if (count > largest_integer_digit_count) {
        throw errors::overflow_error();
    }
    const std::string text = (number.negative ? "-" : "") + number.digits + "e" + std::to_string(number.exponent);
    float value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Reported both for overflow and for rounding to zero.
        if (count > 0) {
            throw errors::overflow_error();
        }
        return zero;
    }
    return value;
}

// The magnitude rounded to the nearest integer, ties to even, worked out
// from the digits; a magnitude above limit throws the overflow error.
uint64_t rounded_magnitude(const DecimalNumber& number, uint64_t limit)
{
    // Eleven or more integer digits exceed every 32-bit limit, and ten
    // still fit comfortably in 64 bits.
    constexpr int64_t max_integer_digit_count = 10;
    const int64_t count = number.integer_digit_count();
    if (count > max_integer_digit_count) {
        throw errors::overflow_error();
    }
    uint64_t magnitude = 0;
    for (int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        magnitude = magnitude * 10 + (index < number.digits.size() ? number.digits[index] - '0' : 0);
    }
    if (count >= 0 && static_cast<std::size_t>(count) < number.digits.size()) {
        const char first_dropped = number.digits[static_cast<std::size_t>(count)];
        // Trailing zeros are gone, so any digit after the first dropped one
        // makes the rest nonzero.
        const bool more = static_cast<std::size_t>(count) + 1 < number.digits.size();
        if (first_dropped > '5' || (first_dropped == '5' && (more || magnitude % 2 == 1))) {
            ++magnitude;
        }
    }
    if (magnitude > limit) {
        throw errors::overflow_error();
    }
    return magnitude;
}

template <typename Integer>
Integer rounded_integer(std::u16string_view text)
{
    const DecimalNumber number = parsed_decimal(text);
    if (number.kind == DecimalNumber::Kind::not_a_number) {
        throw errors::type_mismatch_error();
    }
    if (number.kind == DecimalNumber::Kind::infinity) {
        throw errors::overflow_error();
    }
    using Limits = std::numeric_limits<Integer>;
    const auto positive_limit = static_cast<uint64_t>(Limits::max());
    const uint64_t limit = number.negative ? positive_limit + 1 : positive_limit;
    const auto magnitude = static_cast<int64_t>(rounded_magnitude(number, limit));
    return static_cast<Integer>(number.negative ? -magnitude : magnitude);
}

} // namespace

std::u16string single_text(float value)
{
    if (std::isnan(value)) {
        return u"NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? u"-Infinity" : u"Infinity";
    }
    if (value == 0) {
        return u"0";
    }
    const std::u16string magnitude = widened(finite_magnitude_text(std::fabs(value)));
    return value < 0 ? u"-" + magnitude : magnitude;
}

std::u16string integer_text(int32_t value) { return widened(std::to_string(value)); }

float single_from_text(std::u16string_view text)
{
    const DecimalNumber number = parsed_decimal(text);
    switch (number.kind) {
    case DecimalNumber::Kind::not_a_number:
        return std::numeric_limits<float>::quiet_NaN();
    case DecimalNumber::Kind::infinity:
        return number.negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    case DecimalNumber::Kind::finite:
        break;
    }
    return rounded_single(number);
}

int16_t int16_from_text(std::u16string_view text) { return rounded_integer<int16_t>(text); }

int32_t int32_from_text(std::u16string_view text) { return rounded_integer<int32_t>(text); }

} // namespace vellum
