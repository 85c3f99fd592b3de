#pragma once

// Number texts of the shape records: what the record writer writes and the
// property-list reader reads back. The decimal separator is always ".",
// whatever the locale.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vellum {

// Up to seven significant digits, no trailing zeros; exponent form
// (1.234568E+07, 1E-05) when the decimal exponent of the rounded value is
// below -4 or 7 and up. Where seven digits would read back as a single
// written otherwise, a picture would not load as the records it was saved
// as: such a single, and every subnormal, takes the fewest digits that read
// back as itself (1E-38, not 9.999999E-39; 1.0000001E+28, not 1E+28).
// Negative zero is written 0.
// Infinities and not-a-number are written "Infinity", "-Infinity", "NaN".
std::u16string single_text(float value);
std::u16string integer_text(int32_t value);
// The same texts as bytes written at out, which has number_text_room bytes
// free, so that a record is built in one buffer; each returns the end of
// what it wrote, and may have written anything in the room after it.
inline constexpr std::size_t number_text_room = 32;
char* write_single_text(char* out, float value);
char* write_integer_text(char* out, int32_t value);

// The conversions accept what the writers write, with an optional leading
// "+" or "-", ".5" and "5." forms and "e" for "E"; they throw the
// type-mismatch error for any other text and the overflow error for a
// number beyond the target's range. "Infinity" and "NaN" read back as
// singles; for integers "Infinity" overflows and "NaN" is a type mismatch.
// To single: rounded once from the decimal text to the nearest single; a
// magnitude below the smallest subnormal gives zero, not an error.
// Each reads UTF-16 text or 8-bit text (one byte a code unit) alike.
float single_from_text(std::u16string_view text);
float single_from_text(std::string_view text);
// To integers: the nearest integer, ties to even, then range-checked.
int16_t int16_from_text(std::u16string_view text);
int16_t int16_from_text(std::string_view text);
int32_t int32_from_text(std::u16string_view text);
int32_t int32_from_text(std::string_view text);

} // namespace vellum
