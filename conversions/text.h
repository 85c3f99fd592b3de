#pragma once

// Conversions between the library's UTF-16 text and the byte strings of
// the outside world.

#include <cstddef>
#include <string>
#include <string_view>

namespace vellum {

std::string utf8_from_utf16(std::u16string_view text);
// Malformed UTF-8 becomes U+FFFD, one for each bad byte.
std::u16string utf16_from_utf8(std::string_view text);

// One byte for one code unit: what a picture file holds.
std::u16string text_from_latin1(std::string_view bytes);
// The other way, appended to bytes: code units above 255 have no byte and
// become "?".
void append_latin1(std::string& bytes, std::u16string_view text);

// The text without the spaces (code 32, nothing else) at both ends.
// Inline: the tokenizer trims three parts of every token.
inline std::u16string_view trimmed(std::u16string_view text)
{
    // Plain loops: the texts are short and most have no spaces at all.
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && text[first] == u' ') {
        ++first;
    }
    while (last > first && text[last - 1] == u' ') {
        --last;
    }
    return text.substr(first, last - first);
}

} // namespace vellum
