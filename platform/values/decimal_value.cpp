/*
 * Holds a decimal number as a sign, a whole mantissa below 2^96 and a count of decimals, and
 * converts it to and from DECIMAL, currency, doubles and text. Rounding is done on strings of
 * decimal digits by rounded_prefix, not in binary. Text and doubles enter through of_digits, which
 * strips, scales, rounds and fits them; currency() passes through it again to get down to four
 * decimals.
 */
#include "vellum/platform/values/decimal_value.h"

#include <charconv>
#include <cmath>

namespace vellum::platform {

namespace {

// The first keep digits of digits, rounded by the rest, ties to even; one
// digit longer when the rounding carries ("95" kept to 1 is "10").
std::string rounded_prefix(std::string_view digits, int64_t keep)
{
    // keep may exceed the length or be negative, because callers work it out from a scale. A
    // negative keep means that a zero stands between the rounding place and the first digit, so
    // the value is under a tenth of a unit and rounds to nothing.
    if (keep >= static_cast<int64_t>(digits.size())) {
        return std::string(digits);
    }
    if (keep < 0) {
        return "";
    }
    std::string kept(digits.substr(0, static_cast<size_t>(keep)));
    const std::string_view rest = digits.substr(static_cast<size_t>(keep));
    // The first dropped digit decides, and after a 5 any later nonzero digit lifts the rest above
    // half. "125" kept to 2 is a tie and stays "12", "135" becomes "14", and "1251" becomes "13".
    const bool above_half = rest.front() > '5' || (rest.front() == '5' && rest.find_first_not_of('0', 1) != rest.npos);
    const bool half = rest.front() == '5' && !above_half;
    // With nothing kept, the digit before the rounding place is an even 0, so "5" kept to 0 gives
    // "" and "51" gives "1".
    const bool odd = !kept.empty() && (kept.back() - '0') % 2 != 0;
    if (above_half || (half && odd)) {
        // The carry turns trailing nines to zeros and raises the digit before them; when all were
        // nines a 1 goes in front, as "995" kept to 2 becomes "100".
        size_t at = kept.size();
        while (at > 0 && kept[at - 1] == '9') {
            kept[--at] = '0';
        }
        if (at == 0) {
            kept.insert(kept.begin(), '1');
        } else {
            ++kept[at - 1];
        }
    }
    return kept;
}

} // namespace

std::optional<DecimalValue> DecimalValue::of(const DECIMAL& value)
{
    if (value.scale > 28) {
        return std::nullopt;
    }
    const Mantissa mantissa = (Mantissa{value.Hi32} << 64) | value.Lo64;
    return DecimalValue((value.sign & DECIMAL_NEG) != 0, mantissa, value.scale);
}

DecimalValue DecimalValue::of_currency(const CY& value)
{
    const bool negative = value.int64 < 0;
    // A currency counts ten-thousandths, hence the scale of 4: 12500 is 1.2500. Subtracting in
    // unsigned arithmetic also covers the lowest value, whose magnitude is 2^63.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value.int64) : static_cast<uint64_t>(value.int64);
    return DecimalValue(negative, magnitude, 4);
}

DecimalValue DecimalValue::of_whole(bool negative, uint64_t magnitude)
{
    return DecimalValue(negative && magnitude != 0, magnitude, 0);
}

std::optional<DecimalValue> DecimalValue::of_digits(bool negative, std::string_view digits, int64_t exponent,
    int max_scale)
{
    // Leading zeros go first so that the length of the digits measures the size of the number.
    // Empty or all-zero digits give plain zero whatever the exponent.
    const size_t first = digits.find_first_not_of('0');
    if (first == digits.npos) {
        return DecimalValue();
    }
    digits.remove_prefix(first);
    std::string kept(digits);
    int64_t scale = -exponent;
    if (scale < 0) {
        // Beyond 29 digits no whole number fits in 96 bits.
        if (static_cast<int64_t>(kept.size()) - scale > 29) {
            return std::nullopt;
        }
        kept.append(static_cast<size_t>(-scale), '0');
        scale = 0;
    }
    if (scale > max_scale) {
        // Dropping scale - max_scale digits leaves max_scale decimals: "12345" with exponent -5
        // and four decimals allowed keeps "1234", a tie on an even digit, for 0.1234.
        kept = rounded_prefix(kept, static_cast<int64_t>(kept.size()) - (scale - max_scale));
        scale = max_scale;
    }
    const auto value_of = [](std::string_view text) {
        Mantissa value = 0;
        for (const char c : text) {
            value = value * 10 + static_cast<Mantissa>(c - '0');
        }
        return value;
    };
    // Each turn gives up one decimal until the mantissa is below 2^96, about 7.9 times 10^28; with
    // no decimals left the number cannot be held. The length is tested first because value_of
    // would wrap on a long enough string, while 29 digits still fit its 128 bits.
    while (kept.size() > 29 || value_of(kept) >= limit) {
        if (scale == 0) {
            return std::nullopt;
        }
        kept = rounded_prefix(kept, static_cast<int64_t>(kept.size()) - 1);
        --scale;
    }
    // A fraction keeps no trailing zeros.
    while (scale > 0 && !kept.empty() && kept.back() == '0') {
        kept.pop_back();
        --scale;
    }
    // kept may be empty after rounding, which value_of reads as 0. Zero then loses its minus sign
    // and its scale, so -0.00001 rounded to four decimals is plain 0.
    const Mantissa mantissa = value_of(kept);
    return DecimalValue(negative && mantissa != 0, mantissa, static_cast<int>(mantissa == 0 ? 0 : scale));
}

std::optional<DecimalValue> DecimalValue::of_real(double value, int significant_digits)
{
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    if (value == 0) {
        return DecimalValue();
    }
    // "-d.ddde+XX": the digits and the power of ten of the first.
    char text[64];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, significant_digits - 1);
    const std::string_view written_text(text, static_cast<size_t>(written.ptr - text));
    const size_t e = written_text.find('e');
    std::string digits;
    for (const char c : written_text.substr(0, e)) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    int exponent = 0;
    std::string_view power = written_text.substr(e + 1);
    // from_chars accepts a minus sign but no plus sign, so the plus is removed.
    if (power.front() == '+') {
        power.remove_prefix(1);
    }
    std::from_chars(power.data(), power.data() + power.size(), exponent);
    // The power belongs to the first digit and of_digits wants that of the last. 12.5 at 15 digits
    // is written "1.25000000000000e+01", so the exponent passed is 1 - 15 + 1 = -13.
    return of_digits(value < 0, digits, exponent - static_cast<int64_t>(digits.size()) + 1);
}

std::optional<DecimalValue> DecimalValue::of_real_exactly(double value, int max_scale)
{
    // Beyond 96 bits anyway; and what is below keeps its text short.
    if (!(std::fabs(value) < 1e30)) {
        return std::nullopt;
    }
    // A double's exact decimal expansion ends within 1074 decimals.
    char text[1200];
    const auto written = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed, 1074);
    const std::string_view written_text(text, static_cast<size_t>(written.ptr - text));
    const size_t point = written_text.find('.');
    // Joining the digits on both sides of the point loses nothing, so a tie seen later is a tie of
    // the double itself: 0.03125 to four decimals gives 0.0312.
    std::string digits(written_text.substr(0, point));
    digits += written_text.substr(point + 1);
    return of_digits(value < 0, digits, -static_cast<int64_t>(written_text.size() - point - 1), max_scale);
}

DECIMAL DecimalValue::decimal() const
{
    DECIMAL value{};
    value.scale = static_cast<BYTE>(scale_);
    value.sign = negative_ ? DECIMAL_NEG : 0;
    value.Hi32 = static_cast<ULONG>(mantissa_ >> 64);
    value.Lo64 = static_cast<ULONGLONG>(mantissa_);
    return value;
}

std::optional<CY> DecimalValue::currency() const
{
    const auto rounded = of_digits(negative_, digits(), -scale_, 4);
    if (!rounded) {
        return std::nullopt;
    }
    Mantissa count = rounded->mantissa_;
    // Scales the mantissa up to ten-thousandths: 1.5 is 15 with scale 1, and three steps make it
    // 150000. A mantissa below 2^96 times 10^4 stays within 128 bits.
    for (int scale = rounded->scale_; scale < 4; ++scale) {
        count *= 10;
    }
    constexpr Mantissa most_negative = Mantissa{1} << 63;
    // The negative side reaches one further, to 2^63, as two's complement does.
    if (count > (negative_ ? most_negative : most_negative - 1)) {
        return std::nullopt;
    }
    CY value{};
    value.int64 = negative_ ? static_cast<LONGLONG>(0 - static_cast<uint64_t>(count)) : static_cast<LONGLONG>(count);
    return value;
}

double DecimalValue::real() const
{
    if (mantissa_ == 0) {
        return 0;
    }
    // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) of
    // a sum that starts from a character pointer.
    std::string text = negative_ ? "-" : "";
    text += digits();
    text += "e-";
    text += std::to_string(scale_);
    double value = 0;
    // Reading mantissa and scale as one number, such as "-125e-1", rounds once; dividing by a
    // power of ten could round more than once.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::optional<std::pair<bool, uint64_t>> DecimalValue::whole() const
{
    const std::string all = digits();
    const std::string kept = rounded_prefix(all, static_cast<int64_t>(all.size()) - scale_);
    uint64_t magnitude = 0;
    // An empty kept stands for zero, as for 0.4, and is not parsed because from_chars reports an
    // error on empty input.
    if (!kept.empty() && std::from_chars(kept.data(), kept.data() + kept.size(), magnitude).ec != std::errc{}) {
        return std::nullopt;
    }
    return std::pair{negative_ && magnitude != 0, magnitude};
}

std::u16string DecimalValue::text() const
{
    std::string all = digits();
    if (static_cast<int>(all.size()) <= scale_) {
        // Pads so that one digit stands before the point: 5 with scale 2 becomes "005" and then
        // "0.05".
        all.insert(0, static_cast<size_t>(scale_) - all.size() + 1, '0');
    }
    std::string text = all;
    if (scale_ > 0) {
        text.insert(text.size() - static_cast<size_t>(scale_), 1, '.');
        // The point is already in place and stops the erasing, so zeros of the whole part survive:
        // "1.00" shrinks to "1." and then to "1".
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    if (negative_ && mantissa_ != 0) {
        text.insert(text.begin(), '-');
    }
    return std::u16string(text.begin(), text.end());
}

std::string DecimalValue::digits() const
{
    std::string digits;
    Mantissa rest = mantissa_;
    // The loop runs at least once so that zero gives "0". Digits come out lowest first and are
    // reversed at the end.
    do {
        digits += static_cast<char>('0' + static_cast<int>(rest % 10));
        rest /= 10;
    } while (rest != 0);
    return std::string(digits.rbegin(), digits.rend());
}

} // namespace vellum::platform
