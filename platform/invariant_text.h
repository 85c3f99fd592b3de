#pragma once

// Numbers and booleans as the invariant texts of VariantChangeType.

#include <cstdint>
#include <string>
#include <string_view>

namespace vellum::platform {

enum class TextNumber { ok, not_a_number, overflow };

// Reads optional spaces, a sign, digits with an optional "." fraction and an
// optional exponent, then spaces. Rounded once to the nearest Real; a value
// too small for Real reads as zero.
template <class Real>
TextNumber number_from_text(std::u16string_view text, Real& value);

// The shortest text of at most digits significant digits, in exponent form
// ("1.5E-07", "1E+20") when the decimal exponent is below -4 or reaches digits.
std::u16string real_text(double value, int digits);
std::u16string real_text(float value, int digits);
std::u16string integer_text(int64_t value);
std::u16string integer_text(uint64_t value);

// "True" or "False" in any case, after trimming spaces.
enum class TextBoolean { no, is_true, is_false };
TextBoolean boolean_word(std::u16string_view text);

} // namespace vellum::platform
