#include "platform/values/invariant_text.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace vellum::platform {

namespace {

// The white space that the system's number reading skips: Unicode's.
bool is_space(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u0085' || c == u'\u00A0' || c == u'\u1680' ||
           (c >= u'\u2000' && c <= u'\u200A') || c == u'\u2028' || c == u'\u2029' || c == u'\u202F' || c == u'\u205F' ||
           c == u'\u3000';
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::u16string_view without_spaces(std::u16string_view text)
{
    while (!text.empty() && is_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The number in ASCII, when it has the form sign? (digits ("." digits?)? |
// "." digits) (("e" | "E") sign? digits)?; a leading "+" is dropped, as
// from_chars takes none.
std::optional<std::string> number_chars(std::u16string_view text)
{
    std::string chars;
    for (const char16_t c : without_spaces(text)) {
        if (c > 0x7F) {
            return std::nullopt;
        }
        chars += static_cast<char>(c);
    }
    size_t i = 0;
    const auto digits = [&] {
        const size_t start = i;
        while (i < chars.size() && is_digit(chars[i])) {
            ++i;
        }
        return i - start;
    };
    if (i < chars.size() && (chars[i] == '+' || chars[i] == '-')) {
        ++i;
    }
    size_t mantissa_digits = digits();
    if (i < chars.size() && chars[i] == '.') {
        ++i;
        mantissa_digits += digits();
    }
    if (mantissa_digits == 0) {
        return std::nullopt;
    }
    if (i < chars.size() && (chars[i] == 'e' || chars[i] == 'E')) {
        ++i;
        if (i < chars.size() && (chars[i] == '+' || chars[i] == '-')) {
            ++i;
        }
        if (digits() == 0) {
            return std::nullopt;
        }
    }
    if (i != chars.size()) {
        return std::nullopt;
    }
    if (chars.front() == '+') {
        chars.erase(0, 1);
    }
    return chars;
}

// Whether a number beyond the range of a type is too small rather than too
// large: the decimal exponent of its first nonzero digit is negative.
bool is_below_range(std::string_view number)
{
    const size_t exponent_at = number.find_first_of("eE");
    long exponent = 0;
    if (exponent_at != std::string_view::npos) {
        std::string_view digits = number.substr(exponent_at + 1);
        const bool negative = digits.front() == '-';
        if (digits.front() == '-' || digits.front() == '+') {
            digits.remove_prefix(1);
        }
        for (const char c : digits) {
            exponent = std::min(exponent * 10 + (c - '0'), 100000L);
        }
        exponent = negative ? -exponent : exponent;
    }
    const std::string_view mantissa = number.substr(0, exponent_at);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_not_of("-0.");
    const long lead = first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
    return lead + exponent < 0;
}

} // namespace

template <class Real>
TextNumber number_from_text(std::u16string_view text, Real& value)
{
    const auto chars = number_chars(text);
    if (!chars) {
        return TextNumber::not_a_number;
    }
    const auto [end, error] = std::from_chars(chars->data(), chars->data() + chars->size(), value);
    if (error == std::errc::result_out_of_range) {
        if (!is_below_range(*chars)) {
            return TextNumber::overflow;
        }
        value = chars->front() == '-' ? -Real{0} : Real{0};
    } else if (error != std::errc{} || end != chars->data() + chars->size()) {
        return TextNumber::not_a_number;
    }
    return TextNumber::ok;
}

std::optional<TextNumber> whole_number_from_text(std::u16string_view text, bool& negative, uint64_t& magnitude)
{
    const auto chars = number_chars(text);
    if (!chars || chars->find_first_of(".eE") != std::string::npos) {
        return std::nullopt;
    }
    negative = chars->front() == '-';
    const char* start = chars->data() + (negative ? 1 : 0);
    const auto [end, error] = std::from_chars(start, chars->data() + chars->size(), magnitude);
    return error == std::errc::result_out_of_range ? TextNumber::overflow : TextNumber::ok;
}

template TextNumber number_from_text<float>(std::u16string_view, float&);
template TextNumber number_from_text<double>(std::u16string_view, double&);

namespace {

template <class Real>
std::u16string real_text_of(Real value, int digits)
{
    if (value == 0) {
        return u"0";
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    std::u16string text(buffer, result.ptr);
    // "1E+20", and "INF" and "NAN" as the system writes them.
    for (char16_t& c : text) {
        if (c >= u'a' && c <= u'z') {
            c = static_cast<char16_t>(c - u'a' + u'A');
        }
    }
    return text;
}

template <class Integer>
std::u16string integer_text_of(Integer value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::u16string(buffer, result.ptr);
}

} // namespace

std::u16string real_text(double value, int digits) { return real_text_of(value, digits); }
std::u16string real_text(float value, int digits) { return real_text_of(value, digits); }
std::u16string integer_text(int64_t value) { return integer_text_of(value); }
std::u16string integer_text(uint64_t value) { return integer_text_of(value); }

TextBoolean boolean_word(std::u16string_view text)
{
    const auto equals_ignoring_case = [](std::u16string_view a, std::u16string_view lower) {
        if (a.size() != lower.size()) {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            const char16_t c = a[i] >= u'A' && a[i] <= u'Z' ? static_cast<char16_t>(a[i] + 32) : a[i];
            if (c != lower[i]) {
                return false;
            }
        }
        return true;
    };
    // The whole text, untrimmed, as the system compares it; "#TRUE#" is
    // Basic's written form.
    if (equals_ignoring_case(text, u"true") || equals_ignoring_case(text, u"#true#")) {
        return TextBoolean::is_true;
    }
    if (equals_ignoring_case(text, u"false") || equals_ignoring_case(text, u"#false#")) {
        return TextBoolean::is_false;
    }
    return TextBoolean::no;
}

} // namespace vellum::platform
