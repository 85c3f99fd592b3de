#include "vellum/format/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "vellum/format/decimal_number.h"
#include "vellum/format/float_chars.h"
#include "vellum/format/plain_number.h"
#include "vellum/tokens/code_units.h"
#include "vellum/tokens/error_codes.h"

namespace vellum {

namespace {

constexpr int significant_digits = 7;

// The texts the writer makes, and most others: digits with "-" and "." but
// no exponent, short enough that the value cannot leave the single range.
// from_chars rounds them once to the nearest single, as the general path
// does; anything it does not take whole goes the general way.
template <CodeUnit Unit>
std::optional<float> plain_single(std::basic_string_view<Unit> text)
{
    constexpr std::size_t longest = 24;
    if (text.empty() || text.size() > longest) {
        return std::nullopt;
    }
    const auto plain_start = [](Unit c) { return (c >= Unit{'0'} && c <= Unit{'9'}) || c == Unit{'.'}; };
    char buffer[longest];
    const char* first = buffer;
    if constexpr (std::same_as<Unit, char>) {
        // Bytes are read where they lie. Once they start with a digit or
        // ".", after an optional "-", from_chars in its fixed form takes
        // whole only what the loop below lets through.
        if (!plain_start(text[0]) && !(text[0] == '-' && text.size() > 1 && plain_start(text[1]))) {
            return std::nullopt;
        }
        first = text.data();
    } else {
        // UTF-16 is narrowed first, and only code units that stand for
        // themselves as bytes make it.
        for (std::size_t i = 0; i < text.size(); ++i) {
            const Unit c = text[i];
            if (!plain_start(c) && c != Unit{'-'}) {
                return std::nullopt;
            }
            buffer[i] = static_cast<char>(c);
        }
    }
    float value = 0;
    const auto result = float_from_chars(first, first + text.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != first + text.size()) {
        return std::nullopt;
    }
    return value;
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
    const auto result = float_from_chars(text.data(), text.data() + text.size(), value);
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

// Whether a seven-digit text's single could write another text. A text
// t of a normal single, with a leading digit from 1 to 7 and not a bare
// power of ten, cannot: the nearest single lies within 2^-24 t of it, less
// than half a step of the seventh digit (at least 6.25E-08 t) and inside t's
// decade, so its seven digits are t again. Only the tops of decades, where
// seven digits are finer than the singles, are left to look at.
bool may_name_another_text(std::string_view text)
{
    std::size_t i = 0;
    while (text[i] == '-' || text[i] == '0' || text[i] == '.') {
        ++i;
    }
    if (text[i] == '8' || text[i] == '9') {
        return true;
    }
    if (text[i] != '1') {
        return false;
    }
    for (++i; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] != '0' && text[i] != '.') {
            return false;
        }
    }
    return true;
}

// A saved picture must load as the same records, so a single's seven-digit
// text has to read back as a single that writes that text again. It does
// but in two cases, which take the fewest digits that read back as the
// single itself. Subnormals are evenly and closely spaced: seven digits may
// name a neighbour, so they all take their fewest (1E-45, not 1.401298E-45).
// A normal single's seven digits fail only at a power of ten below which
// seven digits are finer than the singles: the four singles above 1E+28
// round to 1E+28, which reads back as the single below it, 9.999999E+27.
bool seven_digits_suffice(float value, std::string_view text)
{
    if (std::fabs(value) < std::numeric_limits<float>::min()) {
        return false;
    }
    if (!may_name_another_text(text)) {
        return true;
    }
    float read = 0;
    if (float_from_chars(text.data(), text.data() + text.size(), read).ec != std::errc()) {
        return false;
    }
    if (read == value) {
        return true;
    }
    char again[number_text_room];
    const char* end = float_to_chars(again, again + sizeof again, read, significant_digits).ptr;
    return std::string_view(again, static_cast<std::size_t>(end - again)) == text;
}

template <typename Integer, CodeUnit Unit>
Integer rounded_integer(std::basic_string_view<Unit> text)
{
    if (const std::optional<Integer> plain = plain_integer<Integer>(text)) {
        return *plain;
    }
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

template <CodeUnit Unit>
float rounded_single_from_text(std::basic_string_view<Unit> text)
{
    if (const std::optional<float> short_decimal = short_decimal_single(text)) {
        return *short_decimal;
    }
    if (const std::optional<float> plain = plain_single(text)) {
        return *plain;
    }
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

// The characters that to_chars wrote from first to last, its exponent
// "e" as "E".
char* with_capital_exponent(char* first, char* last)
{
    for (char* c = first; c != last; ++c) {
        if (*c == 'e') {
            *c = 'E';
        }
    }
    return last;
}

char* copied(char* out, std::string_view ascii) { return std::copy(ascii.begin(), ascii.end(), out); }

constexpr uint32_t powers_of_ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// "00" to "99", so that digits are written two at a time.
constexpr auto digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

std::size_t decimal_digit_count(uint32_t value)
{
    std::size_t count = 1;
    while (count < std::size(powers_of_ten) && value >= powers_of_ten[count]) {
        ++count;
    }
    return count;
}

// The count decimal digits of value at out, the last first: the text
// to_chars gives, without this libc++'s chain of calls a group of digits.
char* write_digits(char* out, uint32_t value, std::size_t count)
{
    char* at = out + count;
    while (value >= 100) {
        at -= 2;
        std::memcpy(at, &digit_pairs[2 * (value % 100)], 2);
        value /= 100;
    }
    if (value >= 10) {
        std::memcpy(at - 2, &digit_pairs[2 * value], 2);
    } else {
        at[-1] = static_cast<char>('0' + value);
    }
    return out + count;
}

// A single from 1 to 10^7 but not whole, which the general format writes
// with its seven significant digits and no exponent, worked out exactly:
// the magnitude times the power of ten that leaves seven integer digits is
// a double exactly (24 bits times 5^6, 14 bits), so it is rounded once,
// ties to even, as to_chars and printf round. The seven digits never reach
// the next power of ten: the single below each lies more than 10^d 2^-24
// below it, which is more than half a step of the seventh digit. Gives
// nullptr where seven_digits_suffice would read the text back and it names
// another single; the general path then decides.
char* fixed_seven_digits(char* out, float value, float magnitude)
{
    constexpr float decades[] = {1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f};
    constexpr double scales[] = {1e6, 1e5, 1e4, 1e3, 1e2, 1e1, 1e0};
    std::size_t integer_digits = 1;
    while (integer_digits < 7 && magnitude >= decades[integer_digits - 1]) {
        ++integer_digits;
    }
    const double scaled = static_cast<double>(magnitude) * scales[integer_digits - 1];
    const double whole = std::floor(scaled);
    auto digits = static_cast<uint32_t>(whole);
    const double rest = scaled - whole;
    if (rest > 0.5 || (rest == 0.5 && digits % 2 == 1)) {
        ++digits;
    }
    // What may_name_another_text tells from the text: a leading 8 or 9, or
    // a bare power of ten. The text then reads back as short_decimal_single
    // reads it: the seven digits, exact as a single, divided by the power of
    // ten, exact too, rounded once (trailing zeros change neither quotient).
    constexpr uint32_t lowest = powers_of_ten[significant_digits - 1];
    const bool may_name_another = digits >= 8 * lowest || digits == lowest;
    if (may_name_another &&
        static_cast<float>(digits) / static_cast<float>(powers_of_ten[significant_digits - integer_digits]) !=
            magnitude) {
        return nullptr;
    }
    // Room for the digits after the point to be copied eight at a time.
    char seven[16] = {};
    write_digits(seven, digits, significant_digits);
    if (value < 0) {
        *out++ = '-';
    }
    // Eight bytes copied, the integer digits kept: the writers have number_text_room bytes.
    std::memcpy(out, seven, 8);
    out += integer_digits;
    std::size_t last = significant_digits;
    while (last > integer_digits && seven[last - 1] == '0') {
        --last;
    }
    if (last > integer_digits) {
        *out = '.';
        std::memcpy(out + 1, seven + integer_digits, 8);
        out += 1 + last - integer_digits;
    }
    return out;
}

} // namespace

char* write_single_text(char* out, float value)
{
    if (std::isnan(value)) {
        return copied(out, "NaN");
    }
    if (std::isinf(value)) {
        return copied(out, value < 0 ? "-Infinity" : "Infinity");
    }
    if (value == 0) {
        return copied(out, "0");
    }
    char* const last = out + number_text_room;
    const float magnitude = std::fabs(value);
    if (magnitude < 1e7f && value == std::trunc(value)) {
        // Whole values below ten million: the general format gives just their digits.
        return write_integer_text(out, static_cast<int32_t>(value));
    }
    if (magnitude >= 1 && magnitude < 1e7f) {
        if (char* const end = fixed_seven_digits(out, value, magnitude)) {
            return end;
        }
    }
    // The general format rounds to seven digits, drops trailing zeros and
    // takes the exponent form below 1E-04 and from 1E+07 on.
    char* end = float_to_chars(out, last, value, significant_digits).ptr;
    if (!seven_digits_suffice(value, std::string_view(out, static_cast<std::size_t>(end - out)))) {
        // The fewest digits that read back as the value. Every single
        // that takes them lies in the exponent range, where the general
        // format writes them in the same exponent form.
        end = float_to_chars(out, last, value).ptr;
    }
    return with_capital_exponent(out, end);
}

char* write_integer_text(char* out, int32_t value)
{
    if (value < 0) {
        *out++ = '-';
    }
    // As unsigned, so that the most negative value has its magnitude.
    const uint32_t magnitude = value < 0 ? 0 - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    return write_digits(out, magnitude, decimal_digit_count(magnitude));
}

namespace {

// A number's text as UTF-16.
template <typename Write, typename Number>
std::u16string text_of(Write write, Number value)
{
    char bytes[number_text_room];
    char* const end = write(bytes, value);
    return std::u16string(bytes, end);
}

} // namespace

std::u16string single_text(float value) { return text_of(write_single_text, value); }

std::u16string integer_text(int32_t value) { return text_of(write_integer_text, value); }

float single_from_text(std::u16string_view text) { return rounded_single_from_text(text); }

float single_from_text(std::string_view text) { return rounded_single_from_text(text); }

int16_t int16_from_text(std::u16string_view text) { return rounded_integer<int16_t>(text); }

int16_t int16_from_text(std::string_view text) { return rounded_integer<int16_t>(text); }

int32_t int32_from_text(std::u16string_view text) { return rounded_integer<int32_t>(text); }

int32_t int32_from_text(std::string_view text) { return rounded_integer<int32_t>(text); }

} // namespace vellum
