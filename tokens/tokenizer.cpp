#include "tokens/tokenizer.h"

#include <bit>
#include <cstddef>
#include <string>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VELLUM_TOKENIZER_SSE2 1
#endif

#include "tokens/code_units.h"
#include "tokens/error_codes.h"
#include "tokens/error_log.h"

namespace vellum {

namespace {

constexpr std::size_t quoted_length = 60;

template <CodeUnit Unit>
std::u16string unmatched_message(std::basic_string_view<Unit> text, std::size_t open)
{
    const std::basic_string_view<Unit> quoted = open == text.npos ? text : text.substr(open);
    std::u16string message = u"No matching ')' in:\r\n    ";
    if (quoted.size() <= quoted_length) {
        append_units(message, quoted);
    } else {
        append_units(message, quoted.substr(0, quoted_length - 3));
        message += u"...";
    }
    return message;
}

#if VELLUM_TOKENIZER_SSE2
// The set bits of a 16-bit mask, without the library call that
// std::popcount becomes on processors not known to count bits.
constexpr int bit_count(unsigned bits)
{
    bits -= bits >> 1 & 0x5555u;
    bits = (bits & 0x3333u) + (bits >> 2 & 0x3333u);
    bits = (bits + (bits >> 4)) & 0x0F0Fu;
    return static_cast<int>((bits + (bits >> 8)) & 0x1Fu);
}

// One bit per "(" and one per ")" among the code units of a 16-byte block,
// the first unit in the lowest bit.
struct ParenthesisBits {
    unsigned opens;
    unsigned closes;
};

ParenthesisBits parenthesis_bits(const char* units)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    return {static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('(')))),
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(')'))))};
}

ParenthesisBits parenthesis_bits(const char16_t* units)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    // Low byte: one bit per "(", high byte: one bit per ")".
    const auto bits = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_packs_epi16(_mm_cmpeq_epi16(block, _mm_set1_epi16(static_cast<short>(u'('))),
                        _mm_cmpeq_epi16(block, _mm_set1_epi16(static_cast<short>(u')'))))));
    return {bits & 0xFFu, bits >> 8};
}

// Takes the scan forward a 16-byte block at a time while the block cannot
// hold the closing parenthesis: it has fewer ")" than the depth. Blocks
// that might are walked one parenthesis at a time. Returns the position
// of the closing ")" with depth 0, or where less than a block is left,
// with depth still positive, for the plain loop to finish.
template <CodeUnit Unit>
std::size_t scanned_in_blocks(const Unit* units, std::size_t i, std::size_t size, std::ptrdiff_t& depth)
{
    constexpr std::size_t block = 16 / sizeof(Unit);
    for (; size - i >= block; i += block) {
        const ParenthesisBits bits = parenthesis_bits(units + i);
        const int close_count = bit_count(bits.closes);
        if (close_count < depth) {
            depth += bit_count(bits.opens) - close_count;
            continue;
        }
        for (unsigned rest = bits.opens | bits.closes; rest != 0; rest &= rest - 1) {
            const int offset = std::countr_zero(rest);
            depth += (bits.opens >> offset & 1u) != 0 ? 1 : -1;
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
template <CodeUnit Unit>
std::size_t closing_position(std::basic_string_view<Unit> text, std::size_t i, std::ptrdiff_t& depth)
{
    const Unit* const units = text.data();
#if VELLUM_TOKENIZER_SSE2
    i = scanned_in_blocks(units, i, text.size(), depth);
#endif
    for (; depth != 0 && i < text.size(); ++i) {
        // The depth moves by comparison results rather than by branches:
        // inside a record a parenthesis comes every few characters.
        const Unit c = units[i];
        depth += static_cast<std::ptrdiff_t>(c == Unit{'('}) - static_cast<std::ptrdiff_t>(c == Unit{')'});
        if (depth == 0) {
            return i;
        }
    }
    return i;
}

template <CodeUnit Unit>
void next_token(std::basic_string_view<Unit>& text, std::basic_string_view<Unit>& name,
                std::basic_string_view<Unit>& value)
{
    const std::size_t open = text.find(Unit{'('});
    // Without a "(" the scan runs from the start, so a lone ")" closes
    // nothing and is refused below.
    std::ptrdiff_t depth = 1;
    const std::size_t i = closing_position(text, open == text.npos ? 0 : open + 1, depth);
    if (depth != 0) {
        AddError(unmatched_message(text, open));
        name = value = text = {};
        return;
    }
    if (open == text.npos) {
        throw errors::invalid_argument_error();
    }
    name = trimmed(text.substr(0, open));
    value = trimmed(text.substr(open + 1, i - open - 1));
    text = trimmed(text.substr(i + 1));
}

} // namespace

void NextToken(std::u16string_view& text, std::u16string_view& name, std::u16string_view& value)
{
    next_token(text, name, value);
}

void NextToken(std::string_view& text, std::string_view& name, std::string_view& value)
{
    next_token(text, name, value);
}

} // namespace vellum
