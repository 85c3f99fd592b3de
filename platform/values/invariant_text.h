#pragma once

// Numbers and booleans as the invariant texts of VariantChangeType.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vellum::platform {

enum class TextNumber { ok, not_a_number, overflow };

// Reads optional white space (Unicode's), a sign,
// digits with an optional "." fraction and an optional exponent, then
// white space. Rounded once to the nearest Real; a value
// too small for Real reads as zero.
template <class Real>
TextNumber number_from_text(std::u16string_view text, Real& value);

// An integer text (optional spaces, a sign, digits, spaces) read exactly,
// as whether it is negative and its magnitude: overflow beyond 64 bits;
// none for a text of any other form, which number_from_text reads.
std::optional<TextNumber> whole_number_from_text(std::u16string_view text, bool& negative, uint64_t& magnitude);

// An integer text read exactly into Integer (a 64-bit one too, where a
// double would round it); none for a text of any other form.
template <class Integer>
std::optional<TextNumber> integer_from_text(std::u16string_view text, Integer& value)
{
    bool negative = false;
    uint64_t magnitude = 0;
    const auto outcome = whole_number_from_text(text, negative, magnitude);
    if (!outcome || *outcome != TextNumber::ok) {
        return outcome;
    }
    constexpr uint64_t most_negative = uint64_t{1} << 63;
    if (negative) {
        const int64_t whole = magnitude == most_negative ? INT64_MIN : -static_cast<int64_t>(magnitude);
        if (magnitude > most_negative || !std::in_range<Integer>(whole)) {
            return TextNumber::overflow;
        }
        value = static_cast<Integer>(whole);
    } else {
        if (!std::in_range<Integer>(magnitude)) {
            return TextNumber::overflow;
        }
        value = static_cast<Integer>(magnitude);
    }
    return TextNumber::ok;
}

// The shortest text of at most digits significant digits, in exponent form
// ("1.5E-07", "1E+20") when the decimal exponent is below -4 or reaches
// digits; "INF", "-INF" and "NAN" for the values that are no numbers.
std::u16string real_text(double value, int digits);
std::u16string real_text(float value, int digits);
std::u16string integer_text(int64_t value);
std::u16string integer_text(uint64_t value);

// "True", "False", "#TRUE#" or "#FALSE#" in any case, the whole text.
enum class TextBoolean { no, is_true, is_false };
TextBoolean boolean_word(std::u16string_view text);

} // namespace vellum::platform
