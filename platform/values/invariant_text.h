#pragma once

// Numbers and booleans as the invariant texts of VariantChangeType.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vellum::platform {

enum class TextNumber { ok, not_a_number, overflow };

// A number text as the standard parser reads it under the invariant
// locale, between optional white space (Unicode's): a "+" or "-" sign
// before the number (white space may follow it) or after it, or
// parentheses around it for a negative one (a sign may also stand inside
// them or after them); decimal digits with "," anywhere in the whole part
// after its first digit, an optional "." fraction and an optional exponent;
// or "&H" and hexadecimal digits, "&O" and octal ones, without a sign.
struct NumberText {
    bool negative = false;
    // A decimal number is digits (no leading zeros; empty for zero) times
    // ten to the power exponent.
    std::string digits;
    int64_t exponent = 0;
    // Written without a fraction or an exponent, so read exactly.
    bool whole_form = false;
    // "&H" or "&O": the value is radix_value, or more than 64 bits.
    bool radix = false;
    uint64_t radix_value = 0;
    bool radix_overflow = false;
};
std::optional<NumberText> number_text_of(std::u16string_view text);

// The number, rounded once to the nearest Real; a value too small for Real
// reads as zero, one too large is an overflow. A radix number is its value.
template <class Real>
TextNumber real_from_text(const NumberText& number, Real& value);

// A whole-form or radix number read exactly into a 64-bit magnitude;
// overflow beyond it. None for a number with a fraction or an exponent.
std::optional<TextNumber> whole_magnitude(const NumberText& number, uint64_t& magnitude);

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

// The white space that the system's text reading skips: Unicode's.
bool is_space(char16_t c);

} // namespace vellum::platform
