#include "tokens/tokenizer.h"

#include <bit>
#include <cstddef>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VELLUM_TOKENIZER_SSE2 1
#endif

#include "conversions/text.h"
#include "tokens/error_codes.h"
#include "tokens/error_log.h"

namespace vellum {

namespace {

constexpr std::size_t quoted_length = 60;

std::u16string unmatched_message(std::u16string_view text, std::size_t open)
{
    std::u16string_view quoted = open == std::u16string_view::npos ? text : text.substr(open);
    std::u16string message = u"No matching ')' in:\r\n    ";
    if (quoted.size() <= quoted_length) {
        message += quoted;
    } else {
        message += quoted.substr(0, quoted_length - 3);
        message += u"...";
    }
    return message;
}

#if VELLUM_TOKENIZER_SSE2
// The set bits of an 8-bit mask, without the library call that
// std::popcount becomes on processors not known to count bits.
constexpr int bit_count(unsigned bits)
{
    bits -= bits >> 1 & 0x55u;
    bits = (bits & 0x33u) + (bits >> 2 & 0x33u);
    return static_cast<int>((bits + (bits >> 4)) & 0x0Fu);
}

// Takes the scan forward eight code units at a time while the block cannot
// hold the closing parenthesis: it has fewer ")" than the depth. Blocks
// that might are walked one parenthesis at a time. Returns the position
// of the closing ")" with depth 0, or where fewer than eight code units
// are left, with depth still positive, for the plain loop to finish.
std::size_t scanned_in_blocks(const char16_t* characters, std::size_t i, std::size_t size, std::ptrdiff_t& depth)
{
    constexpr std::size_t block = 8;
    const __m128i opening = _mm_set1_epi16(static_cast<short>(u'('));
    const __m128i closing = _mm_set1_epi16(static_cast<short>(u')'));
    for (; size - i >= block; i += block) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(characters + i));
        // Low byte: one bit per "(", high byte: one bit per ")".
        const auto bits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(units, opening), _mm_cmpeq_epi16(units, closing))));
        const unsigned opens = bits & 0xFFu;
        const unsigned closes = bits >> block;
        const int close_count = bit_count(closes);
        if (close_count < depth) {
            depth += bit_count(opens) - close_count;
            continue;
        }
        for (unsigned rest = opens | closes; rest != 0; rest &= rest - 1) {
            const int offset = std::countr_zero(rest);
            depth += (opens >> offset & 1u) != 0 ? 1 : -1;
            if (depth == 0) {
                return i + static_cast<std::size_t>(offset);
            }
        }
    }
    return i;
}
#endif

// The position of the ")" that brings depth to 0, scanning from i; size
// with depth still positive when there is none.
std::size_t closing_position(std::u16string_view text, std::size_t i, std::ptrdiff_t& depth)
{
    const char16_t* const characters = text.data();
#if VELLUM_TOKENIZER_SSE2
    i = scanned_in_blocks(characters, i, text.size(), depth);
#endif
    for (; depth != 0 && i < text.size(); ++i) {
        // The depth moves by comparison results rather than by branches:
        // inside a record a parenthesis comes every few characters.
        const char16_t c = characters[i];
        depth += static_cast<std::ptrdiff_t>(c == u'(') - static_cast<std::ptrdiff_t>(c == u')');
        if (depth == 0) {
            return i;
        }
    }
    return i;
}

} // namespace

void NextToken(std::u16string_view& text, std::u16string_view& name, std::u16string_view& value)
{
    const std::size_t open = text.find(u'(');
    // Without a "(" the scan runs from the start, so a lone ")" closes
    // nothing and is refused below.
    std::ptrdiff_t depth = 1;
    const std::size_t i = closing_position(text, open == std::u16string_view::npos ? 0 : open + 1, depth);
    if (depth != 0) {
        AddError(unmatched_message(text, open));
        name = value = text = {};
        return;
    }
    if (open == std::u16string_view::npos) {
        throw errors::invalid_argument_error();
    }
    name = trimmed(text.substr(0, open));
    value = trimmed(text.substr(open + 1, i - open - 1));
    text = trimmed(text.substr(i + 1));
}

} // namespace vellum
