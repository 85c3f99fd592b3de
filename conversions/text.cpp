/*
 * Converts text between UTF-16 and UTF-8 and between UTF-16 and Latin-1. The Unicode conversions
 * decode one character at a time and hand it to an append helper; the helpers check nothing, so
 * malformed input must become U+FFFD before it reaches them. The Latin-1 conversions map one unit
 * to one byte, so lengths stay equal. Bad input is replaced, not reported.
 */
#include "vellum/conversions/text.h"

namespace vellum {

namespace {

void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void append_utf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // Leaves 20 bits, ten for each surrogate: U+1F600 gives 0xF600, then D83D and DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (c >> 10));
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
}

bool is_high_surrogate(char32_t c) { return c >= 0xD800 && c < 0xDC00; }
bool is_low_surrogate(char32_t c) { return c >= 0xDC00 && c < 0xE000; }

} // namespace

std::string utf8_from_utf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (is_high_surrogate(c) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // The low surrogate is already used; without this step it would come out again as
            // U+FFFD.
            ++i;
        } else if (is_high_surrogate(c) || is_low_surrogate(c)) {
            c = 0xFFFD;
        }
        append_utf8(out, c);
    }
    return out;
}

std::u16string utf16_from_utf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // C0, C1 and F5 to FF lead no character: each is one bad byte.
        const size_t length = lead < 0x80   ? 1
                              : lead < 0xC2 ? 0
                              : lead < 0xE0 ? 2
                              : lead < 0xF0 ? 3
                              : lead < 0xF5 ? 4
                                            : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // The minimum for each length rejects overlong forms: E0 80 80 is well shaped but decodes
        // to 0, below 0x800. Surrogates and values past 0x10FFFF are rejected too.
        valid = valid && c >= smallest[length] && c < 0x110000 && !(c >= 0xD800 && c < 0xE000);
        if (!valid) {
            out += u'\uFFFD';
            // Only one byte is skipped, so good text after a broken sequence survives: E2 41 gives
            // U+FFFD and then "A".
            ++i;
            continue;
        }
        append_utf16(out, c);
        i += length;
    }
    return out;
}

std::u16string text_from_latin1(std::string_view bytes)
{
    std::u16string text(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Where char is signed, E9 would widen to FFE9 without the cast.
        text[i] = static_cast<unsigned char>(bytes[i]);
    }
    return text;
}

std::string latin1_from_text(std::u16string_view text)
{
    std::string bytes;
    append_latin1(bytes, text);
    return bytes;
}

void append_latin1(std::string& bytes, std::u16string_view text)
{
    // Bytes already in the string stay in front of the new ones.
    const size_t start = bytes.size();
    bytes.resize(start + text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A surrogate pair is two units and so becomes two question marks.
        bytes[start + i] = text[i] < 256 ? static_cast<char>(text[i]) : '?';
    }
}

} // namespace vellum
