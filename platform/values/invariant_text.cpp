/*
 * Reads numbers and truth words from UTF-16 text and writes numbers back as text. number_text_of
 * splits a text into sign, digits and power of ten, or into a hexadecimal or octal value, without
 * choosing a numeric type. real_from_text and whole_magnitude then turn those parts into a
 * floating-point number or a whole magnitude and report overflow separately from unreadable text.
 * Writing goes the other way through a small character buffer that is widened to UTF-16.
 */
#include "vellum/platform/values/invariant_text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>

namespace vellum::platform {

namespace {

// Emscripten's older C++ library reads and writes only integers with
// from_chars and to_chars; there the C library's conversions, given the
// ASCII number already checked, stand in for them.
#if defined(__cpp_lib_to_chars)
template <class Real>
std::from_chars_result real_from_chars(const std::string& chars, Real& value)
{
    return std::from_chars(chars.data(), chars.data() + chars.size(), value);
}

template <class Real>
char* real_to_chars(char* first, char* last, Real value, int digits)
{
    return std::to_chars(first, last, value, std::chars_format::general, digits).ptr;
}
#else
template <class Real>
std::from_chars_result real_from_chars(const std::string& chars, Real& value)
{
    char* end = nullptr;
    // strtof and strtod report a range error only through errno and never clear it, so an old
    // ERANGE would otherwise be taken for this call's.
    errno = 0;
    if constexpr (std::is_same_v<Real, float>) {
        value = std::strtof(chars.c_str(), &end);
    } else {
        value = std::strtod(chars.c_str(), &end);
    }
    return {end, errno == ERANGE ? std::errc::result_out_of_range : std::errc{}};
}

template <class Real>
char* real_to_chars(char* first, char* last, Real value, int digits)
{
    const int written =
        std::snprintf(first, static_cast<size_t>(last - first), "%.*G", digits, static_cast<double>(value));
    // snprintf returns the length it wanted, which may exceed the buffer, or a negative number on
    // failure. Clamping keeps the end pointer inside the buffer and before the terminating zero.
    return first + std::clamp(written, 0, static_cast<int>(last - first) - 1);
}
#endif

} // namespace

// Covers the characters Unicode counts as white space, including the no-break spaces; zero-width
// ones such as U+200B are not among them.
bool is_space(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u0085' || c == u'\u00A0' || c == u'\u1680' ||
           (c >= u'\u2000' && c <= u'\u200A') || c == u'\u2028' || c == u'\u2029' || c == u'\u202F' || c == u'\u205F' ||
           c == u'\u3000';
}

namespace {

bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The value of c as a digit of radix (8 or 16); -1 when it is none.
int radix_digit(char16_t c, int radix)
{
    const int value = is_digit(c)              ? c - u'0'
                      : c >= u'a' && c <= u'f' ? c - u'a' + 10
                      : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                               : -1;
    // A digit too large for the radix counts as none, so 8 ends an octal number while 7 continues
    // it.
    return value < radix ? value : -1;
}

// Reads the text from its front; each step takes what it may and says
// whether it did.
class Reader {
public:
    explicit Reader(std::u16string_view text) : text_(text) {}
    bool at_end() const { return text_.empty(); }
    bool take(char16_t c)
    {
        if (text_.empty() || text_.front() != c) {
            return false;
        }
        text_.remove_prefix(1);
        return true;
    }
    bool take_either(char16_t lower, char16_t upper) { return take(lower) || take(upper); }
    // A "+" or "-": 1 for plus, -1 for minus, 0 for none.
    int take_sign() { return take(u'+') ? 1 : take(u'-') ? -1 : 0; }
    void skip_spaces()
    {
        while (!text_.empty() && is_space(text_.front())) {
            text_.remove_prefix(1);
        }
    }
    // The zero returned at the end is no digit in any radix, so digit loops stop there without a
    // test for the end. A real zero character in the text stops them too, but leaves at_end false.
    char16_t front() const { return text_.empty() ? u'\0' : text_.front(); }
    // Needs a character left; callers look at front() first.
    void advance() { text_.remove_prefix(1); }

private:
    std::u16string_view text_;
};

// Reads what follows the "&": H or O in either case, then at least one digit.
bool read_radix(Reader& reader, NumberText& number)
{
    const int radix = reader.take_either(u'h', u'H') ? 16 : reader.take_either(u'o', u'O') ? 8 : 0;
    if (radix == 0 || radix_digit(reader.front(), radix) < 0) {
        return false;
    }
    number.radix = true;
    for (int digit = radix_digit(reader.front(), radix); digit >= 0; digit = radix_digit(reader.front(), radix)) {
        // Tests before multiplying whether value * radix + digit would pass 2^64 - 1. In
        // hexadecimal a value of 2^60 already fails, as the limit is 2^60 - 1. The flag stays set
        // while the rest is still consumed and radix_value wraps, so the value must not be used
        // once it is set.
        if (number.radix_value > (UINT64_MAX - static_cast<uint64_t>(digit)) / static_cast<uint64_t>(radix)) {
            number.radix_overflow = true;
        }
        number.radix_value = number.radix_value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
        reader.advance();
    }
    return true;
}

// Collects the digits without their point and lets the exponent say where it stood: "1.50" gives
// "150" with exponent -2, and "0.05" gives "5" with exponent -2.
bool read_decimal(Reader& reader, NumberText& number)
{
    size_t digit_count = 0;
    const auto take_digit = [&](bool fraction) {
        if (!is_digit(reader.front())) {
            return false;
        }
        // Leading zeros say nothing; a zero of the fraction still moves the point.
        if (!(number.digits.empty() && reader.front() == u'0')) {
            number.digits += static_cast<char>(reader.front());
        }
        if (fraction) {
            --number.exponent;
        }
        // Counts skipped zeros as well, so that "000" is a number though its digits stay empty,
        // while "." alone is not.
        ++digit_count;
        reader.advance();
        return true;
    };
    // Commas are dropped anywhere after the first digit of the whole part, with no check of the
    // group sizes: "1,234" and "12,34" both read as 1234.
    while (take_digit(false) || (digit_count > 0 && reader.take(u','))) {}
    const bool has_point = reader.take(u'.');
    if (has_point) {
        while (take_digit(true)) {}
    }
    if (digit_count == 0) {
        return false;
    }
    bool has_exponent = false;
    if (reader.take_either(u'e', u'E')) {
        has_exponent = true;
        const int sign = reader.take_sign();
        // An "e" must be followed by a digit, so "1e" and "1e+" fail the whole text.
        if (!is_digit(reader.front())) {
            return false;
        }
        int64_t exponent = 0;
        while (is_digit(reader.front())) {
            // The cap keeps a long run of exponent digits from overflowing, and a million is
            // already far outside the range of a double.
            exponent = std::min<int64_t>(exponent * 10 + (reader.front() - u'0'), 1'000'000);
            reader.advance();
        }
        // Added to what the fraction left, so "1.5e3" gives "15" with exponent -1 + 3 = 2.
        number.exponent += sign < 0 ? -exponent : exponent;
    }
    // Zero needs no power of ten, so "0.000" and "0e9" both end up with exponent 0.
    if (number.digits.empty()) {
        number.exponent = 0;
    }
    number.whole_form = !has_point && !has_exponent;
    return true;
}

} // namespace

// White space may stand around each part. A sign may come before the number or after it, but a
// second one is not taken and then fails the test for the end: "5-" is -5 and "-5-" is nothing.
std::optional<NumberText> number_text_of(std::u16string_view text)
{
    Reader reader(text);
    NumberText number;
    reader.skip_spaces();
    const bool parenthesised = reader.take(u'(');
    reader.skip_spaces();
    int sign = reader.take_sign();
    reader.skip_spaces();
    if (reader.take(u'&')) {
        if (sign != 0 || !read_radix(reader, number)) {
            return std::nullopt;
        }
    } else if (!read_decimal(reader, number)) {
        return std::nullopt;
    }
    reader.skip_spaces();
    if (sign == 0) {
        sign = reader.take_sign();
        reader.skip_spaces();
    }
    if (parenthesised) {
        if (!reader.take(u')')) {
            return std::nullopt;
        }
        reader.skip_spaces();
        // With parentheses the sign may also follow the closing one, if none has been seen yet.
        if (sign == 0) {
            sign = reader.take_sign();
            reader.skip_spaces();
        }
    }
    if (!reader.at_end()) {
        return std::nullopt;
    }
    // Parentheses alone make the number negative, as in accounting: "(5)" is -5, and a minus
    // inside them does not turn it back.
    number.negative = parenthesised || sign < 0;
    return number;
}

template <class Real>
TextNumber real_from_text(const NumberText& number, Real& value)
{
    if (number.radix) {
        if (number.radix_overflow) {
            return TextNumber::overflow;
        }
        // A radix value above what Real holds exactly is rounded by the cast.
        value = static_cast<Real>(number.radix_value);
        return TextNumber::ok;
    }
    if (number.digits.empty()) {
        value = number.negative ? -Real{0} : Real{0};
        return TextNumber::ok;
    }
    // The parts are joined again into a plain form such as "-15e-1", with no point or comma, and
    // converted in a single rounding.
    const std::string chars = (number.negative ? "-" : "") + number.digits + "e" + std::to_string(number.exponent);
    const auto [end, error] = real_from_chars(chars, value);
    if (error == std::errc::result_out_of_range) {
        // Too small rather than too large when its first digit stands
        // after the decimal point.
        if (number.exponent + static_cast<int64_t>(number.digits.size()) - 1 >= 0) {
            return TextNumber::overflow;
        }
        value = number.negative ? -Real{0} : Real{0};
    } else if (error != std::errc{} || end != chars.data() + chars.size()) {
        return TextNumber::not_a_number;
    }
    return TextNumber::ok;
}

// Gives the size only; the sign stays in number.negative for the caller to apply. magnitude is
// meaningful only with TextNumber::ok.
std::optional<TextNumber> whole_magnitude(const NumberText& number, uint64_t& magnitude)
{
    if (number.radix) {
        magnitude = number.radix_value;
        return number.radix_overflow ? TextNumber::overflow : TextNumber::ok;
    }
    // With a point or an exponent the digits alone are not the value, so even "1.0" gives nothing
    // here rather than an error.
    if (!number.whole_form) {
        return std::nullopt;
    }
    magnitude = 0;
    if (number.digits.empty()) {
        return TextNumber::ok;
    }
    const auto [end, error] =
        std::from_chars(number.digits.data(), number.digits.data() + number.digits.size(), magnitude);
    return error == std::errc::result_out_of_range ? TextNumber::overflow : TextNumber::ok;
}

// The template's body is in this file, so the two types used elsewhere have to be instantiated
// here.
template TextNumber real_from_text<float>(const NumberText&, float&);
template TextNumber real_from_text<double>(const NumberText&, double&);

namespace {

template <class Real>
std::u16string real_text_of(Real value, int digits)
{
    // Negative zero compares equal to 0 as well, so it is written without a sign.
    if (value == 0) {
        return u"0";
    }
    // digits must leave room here for the sign, the point, leading zeros and the exponent.
    char buffer[64];
    std::u16string text(buffer, real_to_chars(buffer, buffer + sizeof buffer, value, digits));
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
    // The longest results, the lowest int64_t and the highest uint64_t, take 20 characters, so the
    // conversion cannot run out of room.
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
    // Folds only A to Z, and only in a, so the second text must already be in lower case.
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
    // Distinct from is_false: the text is no truth word, and " true" with its space ends here too.
    return TextBoolean::no;
}

} // namespace vellum::platform
