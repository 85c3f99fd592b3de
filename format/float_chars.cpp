#include "vellum/format/float_chars.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace vellum {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_name_character(char c) { return is_digit(c) || (lower(c) >= 'a' && lower(c) <= 'z') || c == '_'; }

// Whether [p, last) begins with word, ignoring case.
bool starts_with_word(const char* p, const char* last, const char* word)
{
    for (; *word != '\0'; ++p, ++word) {
        if (p == last || lower(*p) != *word) {
            return false;
        }
    }
    return true;
}

// "inf", "infinity" or "nan" with an optional "(" n-char-sequence ")",
// any case, after the sign; the end of what was taken, or nullptr.
const char* taken_inf_or_nan(const char* p, const char* last, bool negative, float& value)
{
    if (starts_with_word(p, last, "nan")) {
        p += 3;
        const char* q = p;
        if (q != last && *q == '(') {
            ++q;
            while (q != last && is_name_character(*q)) {
                ++q;
            }
            if (q != last && *q == ')') {
                p = q + 1;
            }
        }
        // The payload, if any, is not used: a plain quiet NaN with the sign.
        value = negative ? -std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::quiet_NaN();
        return p;
    }
    if (starts_with_word(p, last, "inf")) {
        p += starts_with_word(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return p;
    }
    return nullptr;
}

// The end of a decimal number's pattern starting at p: digits with at most
// one ".", at least one digit, then an exponent where the format allows
// one; nullptr when there is none, or the format requires an exponent
// that is not there.
const char* decimal_end(const char* p, const char* last, std::chars_format format)
{
    int digit_count = 0;
    while (p != last && is_digit(*p)) {
        ++p;
        ++digit_count;
    }
    if (p != last && *p == '.') {
        ++p;
        while (p != last && is_digit(*p)) {
            ++p;
            ++digit_count;
        }
    }
    if (digit_count == 0) {
        return nullptr;
    }
    const bool scientific = (format & std::chars_format::scientific) == std::chars_format::scientific;
    const bool fixed = (format & std::chars_format::fixed) == std::chars_format::fixed;
    if (scientific && p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) {
            ++q;
        }
        if (q != last && is_digit(*q)) {
            while (q != last && is_digit(*q)) {
                ++q;
            }
            return q;
        }
    }
    return scientific && !fixed ? nullptr : p;
}

// Clinger's fast path: up to seven digits and a power of ten up to 10^10
// are exact singles, so one single-precision multiplication or division
// rounds the value correctly, as strtof would, at a fraction of its cost.
// Nothing when the text is not such a number.
std::optional<float> exactly_rounded(const char* first, const char* last)
{
    constexpr int most_digits = 7;
    constexpr int largest_power = 10;
    constexpr float powers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const char* p = first;
    const bool negative = *p == '-';
    p += negative ? 1 : 0;
    int32_t mantissa = 0;
    int digits = 0;
    int exponent = 0;
    bool fraction = false;
    for (; p != last; ++p) {
        if (*p == '.') {
            fraction = true;
            continue;
        }
        if (!is_digit(*p)) {
            return std::nullopt;
        }
        if (mantissa != 0 || *p != '0') {
            if (++digits > most_digits) {
                return std::nullopt;
            }
        }
        mantissa = mantissa * 10 + (*p - '0');
        exponent -= fraction ? 1 : 0;
    }
    if (-exponent > largest_power) {
        return std::nullopt;
    }
    const float magnitude = static_cast<float>(mantissa) / powers[-exponent];
    return negative ? -magnitude : magnitude;
}

// printf's "%.*g" for up to seven digits of a value that it writes without
// an exponent, from 1E-04 to below 10^precision: the value times a power of
// ten up to 10^10 is exact in double (24 bits times at most 24), so rounding
// that product to an integer, ties to even, is rounding the exact value, as
// printf does. The end of the text written, or nullptr for other values.
char* written_plainly(char* out, float value, int precision)
{
    constexpr int most_digits = 7;
    constexpr int smallest_exponent = -4;
    constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    if (precision < 1 || precision > most_digits || !std::isfinite(value) || value == 0) {
        return nullptr;
    }
    const double magnitude = std::fabs(static_cast<double>(value));
    const double lowest = powers[precision - 1];
    // The decimal exponent: precision digits stand before the point of scaled.
    int exponent = precision - 1;
    double scaled = magnitude;
    while (scaled < lowest) {
        if (--exponent < smallest_exponent) {
            return nullptr;
        }
        scaled = magnitude * powers[precision - 1 - exponent];
    }
    if (scaled >= powers[precision]) {
        return nullptr;
    }
    auto digits = static_cast<int64_t>(std::nearbyint(scaled));
    if (digits == static_cast<int64_t>(powers[precision])) {
        // Rounded up to the next power of ten.
        digits /= 10;
        if (++exponent >= precision) {
            return nullptr;
        }
    }
    char text[most_digits];
    for (int i = precision - 1; i >= 0; --i, digits /= 10) {
        text[i] = static_cast<char>('0' + digits % 10);
    }
    int kept = precision;
    const int integer_digits = exponent >= 0 ? exponent + 1 : 0;
    while (kept > integer_digits && text[kept - 1] == '0') {
        --kept;
    }
    if (value < 0) {
        *out++ = '-';
    }
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = exponent + 1; i < 0; ++i) {
            *out++ = '0';
        }
    }
    for (int i = 0; i < kept; ++i) {
        if (i == integer_digits && exponent >= 0) {
            *out++ = '.';
        }
        *out++ = text[i];
    }
    return out;
}

} // namespace

std::from_chars_result portable_from_chars(const char* first, const char* last, float& value, std::chars_format format)
{
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) {
        ++p;
    }
    if (const char* end = taken_inf_or_nan(p, last, negative, value)) {
        return {end, std::errc()};
    }
    const char* const end = decimal_end(p, last, format);
    if (end == nullptr) {
        return {first, std::errc::invalid_argument};
    }
    if (const std::optional<float> quick = exactly_rounded(first, end)) {
        value = *quick;
        return {end, std::errc()};
    }
    // strtof reads its own, wider pattern from a terminated copy of exactly
    // the part taken above, so it cannot read on past it. musl, the C
    // library of the WebAssembly build, always reads "." as the separator.
    const std::string text(first, end);
    errno = 0;
    const float read = std::strtof(text.c_str(), nullptr);
    // strtof reports an underflow for subnormal results too; from_chars only
    // for results that rounded to zero or infinity.
    if (errno == ERANGE && (read == 0 || std::isinf(read))) {
        return {end, std::errc::result_out_of_range};
    }
    value = read;
    return {end, std::errc()};
}

std::to_chars_result portable_to_chars(char* first, char* last, float value, int precision)
{
    char quick[16];
    if (char* end = written_plainly(quick, value, precision)) {
        const auto length = end - quick;
        if (length > last - first) {
            return {last, std::errc::value_too_large};
        }
        std::copy(quick, end, first);
        return {first + length, std::errc()};
    }
    // %g drops trailing zeros, so no single's text at any precision is
    // longer than its exact expansion, some 120 characters.
    char buffer[160];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
    if (length < 0 || length >= static_cast<int>(sizeof buffer) || length > last - first) {
        return {last, std::errc::value_too_large};
    }
    for (int i = 0; i < length; ++i) {
        first[i] = buffer[i];
    }
    return {first + length, std::errc()};
}

std::to_chars_result portable_to_chars(char* first, char* last, float value)
{
    // Nine digits always read back as the single they came from.
    constexpr int round_trip_digits = 9;
    // As for "%g" without a precision, the fixed form is taken for decimal
    // exponents from -4 to 5, whatever the number of digits.
    constexpr int smallest_fixed_exponent = -4;
    constexpr int largest_fixed_exponent = 5;
    if (!std::isfinite(value) || value == 0) {
        return portable_to_chars(first, last, value, 1);
    }
    for (int count = 1; count <= round_trip_digits; ++count) {
        // The nearest text of count digits, then the ones a last digit above
        // and below it: where the singles around a power of two are unequally
        // far, the nearest may miss while its neighbour reads back.
        char nearest[32];
        std::snprintf(nearest, sizeof nearest, "%.*e", count - 1, static_cast<double>(std::fabs(value)));
        const int exponent = std::atoi(std::strchr(nearest, 'e') + 1);
        long long digits = 0;
        for (const char* p = nearest; *p != 'e'; ++p) {
            if (is_digit(*p)) {
                digits = digits * 10 + (*p - '0');
            }
        }
        long long lowest = 1;
        for (int i = 1; i < count; ++i) {
            lowest *= 10;
        }
        const auto reads_back = [&](long long candidate) {
            if (candidate < lowest || candidate >= lowest * 10) {
                return false;
            }
            const std::string text = std::to_string(candidate) + "e" + std::to_string(exponent - count + 1);
            float read = 0;
            return portable_from_chars(text.data(), text.data() + text.size(), read, std::chars_format::general).ec ==
                       std::errc() &&
                   read == std::fabs(value);
        };
        long long chosen = -1;
        if (count == round_trip_digits || reads_back(digits)) {
            chosen = digits;
        } else if (reads_back(digits + 1)) {
            chosen = digits + 1;
        } else if (reads_back(digits - 1)) {
            chosen = digits - 1;
        } else {
            continue;
        }
        std::string text = std::to_string(chosen);
        while (text.size() > 1 && text.back() == '0') {
            text.pop_back();
        }
        // Appended piece by piece: GCC 12 at -O3 warns falsely on chains of +.
        std::string out;
        if (value < 0) {
            out += '-';
        }
        if (exponent >= smallest_fixed_exponent && exponent <= largest_fixed_exponent) {
            const auto integer_digits = static_cast<std::size_t>(std::max(exponent + 1, 0));
            if (exponent < 0) {
                out += "0.";
                out.append(static_cast<std::size_t>(-exponent - 1), '0');
                out += text;
            } else if (text.size() > integer_digits) {
                out.append(text, 0, integer_digits);
                out += '.';
                out.append(text, integer_digits, std::string::npos);
            } else {
                out += text;
                out.append(integer_digits - text.size(), '0');
            }
        } else {
            out += text[0];
            if (text.size() > 1) {
                out += '.';
                out.append(text, 1, std::string::npos);
            }
            char tail[16];
            std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
            out += tail;
        }
        if (static_cast<std::ptrdiff_t>(out.size()) > last - first) {
            return {last, std::errc::value_too_large};
        }
        std::copy(out.begin(), out.end(), first);
        return {first + out.size(), std::errc()};
    }
    return {last, std::errc::value_too_large};
}

} // namespace vellum
