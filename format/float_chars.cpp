#include "format/float_chars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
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

} // namespace vellum
