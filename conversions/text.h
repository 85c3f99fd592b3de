#pragma once

// Conversions between the library's UTF-16 text and the byte strings of
// the outside world.

#include <string>
#include <string_view>

#include "vellum/conversions/api.h"

namespace vellum {

VELLUM_API std::string utf8_from_utf16(std::u16string_view text);
// Malformed UTF-8 becomes U+FFFD, one for each bad byte.
VELLUM_API std::u16string utf16_from_utf8(std::string_view text);

// One byte for one code unit: what a picture file holds.
VELLUM_API std::u16string text_from_latin1(std::string_view bytes);
// Code units above 255 have no byte and become "?".
VELLUM_API std::string latin1_from_text(std::u16string_view text);
// The same bytes appended to bytes.
VELLUM_API void append_latin1(std::string& bytes, std::u16string_view text);

} // namespace vellum
