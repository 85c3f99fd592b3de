#pragma once

// NextToken's rules, written once over both kinds of code unit and visible
// to their callers: the property-list reader takes a token every few code
// units, and inlined the scan keeps its three parts in registers.

#include <array>
#include <bit>
#include <cstddef>
#include <string_view>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VELLUM_TOKENIZER_SSE2 1
#endif

#include "vellum/tokens/code_units.h"
#include "vellum/tokens/error_codes.h"

namespace vellum {

// The message of a first "(" (at open; npos when there is none) without a
// matching ")", logged; out of line, as only bad text gets there.
void log_unmatched(std::u16string_view text, std::size_t open);
void log_unmatched(std::string_view text, std::size_t open);

namespace token_scan {

#if VELLUM_TOKENIZER_SSE2
// The scan is forced inline (g++ leaves it out of line by its own
// measure): each part is a few instructions, and called it costs as much
// again in the parts it returns through memory.

// A block of lanes, each -depth, for depths 0 to the number of lanes:
// read from a table rather than built at every block.
template <typename Lane, std::size_t lanes>
[[gnu::always_inline]] inline __m128i minus_depth(std::ptrdiff_t depth)
{
    alignas(16) static constexpr auto rows = [] {
        std::array<std::array<Lane, lanes>, lanes + 1> table{};
        for (std::size_t d = 0; d <= lanes; ++d) {
            table[d].fill(static_cast<Lane>(-static_cast<int>(d)));
        }
        return table;
    }();
    return _mm_load_si128(reinterpret_cast<const __m128i*>(rows[static_cast<std::size_t>(depth)].data()));
}

// The code units of a 16-byte block, for both kinds of text: which are a
// given unit, and the running depth change over the block, +1 for each
// "(" and -1 for each ")" up to and including each unit.
template <CodeUnit Unit>
struct Block;

template <>
struct Block<char> {
    static constexpr std::size_t size = 16;

    static __m128i loaded(const char* units) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(units)); }
    static void stored(__m128i block, char* units) { _mm_storeu_si128(reinterpret_cast<__m128i*>(units), block); }
    static __m128i equal(__m128i units, int unit)
    {
        return _mm_cmpeq_epi8(units, _mm_set1_epi8(static_cast<char>(unit)));
    }
    // One bit per unit whose lane is all ones.
    static unsigned bits(__m128i lanes) { return static_cast<unsigned>(_mm_movemask_epi8(lanes)); }
    // +1 for each "(", -1 for each ")", 0 for the rest: a lane of all
    // ones counts -1.
    static __m128i changes(__m128i units) { return _mm_sub_epi8(equal(units, ')'), equal(units, '(')); }
    static __m128i running_sum(__m128i changes)
    {
        changes = _mm_add_epi8(changes, _mm_slli_si128(changes, 1));
        changes = _mm_add_epi8(changes, _mm_slli_si128(changes, 2));
        changes = _mm_add_epi8(changes, _mm_slli_si128(changes, 4));
        return _mm_add_epi8(changes, _mm_slli_si128(changes, 8));
    }
    static int last(__m128i sums) { return static_cast<signed char>(_mm_extract_epi16(sums, 7) >> 8); }
    // The units whose running sum takes depth, 0 to size, to 0.
    static unsigned reaching_zero(__m128i sums, std::ptrdiff_t depth)
    {
        return bits(_mm_cmpeq_epi8(sums, minus_depth<signed char, size>(depth)));
    }
};

template <>
struct Block<char16_t> {
    static constexpr std::size_t size = 8;

    static __m128i loaded(const char16_t* units) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(units)); }
    static __m128i equal(__m128i units, int unit)
    {
        return _mm_cmpeq_epi16(units, _mm_set1_epi16(static_cast<short>(unit)));
    }
    static unsigned bits(__m128i lanes)
    {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(lanes, _mm_setzero_si128())));
    }
    static __m128i changes(__m128i units) { return _mm_sub_epi16(equal(units, ')'), equal(units, '(')); }
    static __m128i running_sum(__m128i changes)
    {
        changes = _mm_add_epi16(changes, _mm_slli_si128(changes, 2));
        changes = _mm_add_epi16(changes, _mm_slli_si128(changes, 4));
        return _mm_add_epi16(changes, _mm_slli_si128(changes, 8));
    }
    static int last(__m128i sums) { return static_cast<short>(_mm_extract_epi16(sums, 7)); }
    static unsigned reaching_zero(__m128i sums, std::ptrdiff_t depth)
    {
        return bits(_mm_cmpeq_epi16(sums, minus_depth<short, size>(depth)));
    }
};

// Where the units from i on hold "(" and ")", one bit a unit from i, for
// the last units of a text that no longer fill a block: read as the
// text's last whole block, or for a text shorter than a block as its first
// and its last half block, overlapping units already scanned or each
// other, so no byte outside the text is touched. False when the text is
// shorter than half a block.
template <CodeUnit Unit>
[[gnu::always_inline]] inline bool tail_parentheses(std::basic_string_view<Unit> text, std::size_t i, unsigned& opens,
    unsigned& closes)
{
    using Units = Block<Unit>;
    constexpr std::size_t half = Units::size / 2;
    if (text.size() >= Units::size) {
        const std::size_t start = text.size() - Units::size;
        const __m128i block = Units::loaded(text.data() + start);
        opens = Units::bits(Units::equal(block, '(')) >> (i - start);
        closes = Units::bits(Units::equal(block, ')')) >> (i - start);
        return true;
    }
    if (text.size() < half) {
        return false;
    }
    const auto half_loaded = [](const Unit* units) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(units)); };
    const std::size_t second = text.size() - half;
    const __m128i halves = _mm_unpacklo_epi64(half_loaded(text.data()), half_loaded(text.data() + second));
    // The second half's bits moved to its units; where the halves overlap
    // both give the same bits.
    const auto of_units = [&](unsigned bits) { return ((bits & ((1u << half) - 1)) | (bits >> half) << second) >> i; };
    opens = of_units(Units::bits(Units::equal(halves, '(')));
    closes = of_units(Units::bits(Units::equal(halves, ')')));
    return true;
}
#endif

// The position of the first "(", npos when there is none.
template <CodeUnit Unit>
[[gnu::always_inline]] inline std::size_t first_opening(std::basic_string_view<Unit> text)
{
    std::size_t i = 0;
#if VELLUM_TOKENIZER_SSE2
    // Names are short: most are found in the first block.
    using Units = Block<Unit>;
    for (; text.size() - i >= Units::size; i += Units::size) {
        const unsigned opens = Units::bits(Units::equal(Units::loaded(text.data() + i), '('));
        if (opens != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(opens));
        }
    }
    unsigned opens = 0;
    unsigned closes = 0;
    if (i < text.size() && tail_parentheses(text, i, opens, closes)) {
        return opens != 0 ? i + static_cast<std::size_t>(std::countr_zero(opens)) : text.npos;
    }
#endif
    for (; i < text.size(); ++i) {
        if (text[i] == Unit{'('}) {
            return i;
        }
    }
    return text.npos;
}

// The position of the ")" that brings depth to 0, scanning from i; size
// with depth still positive when there is none.
template <CodeUnit Unit>
[[gnu::always_inline]] inline std::size_t closing_position(std::basic_string_view<Unit> text, std::size_t i,
    std::ptrdiff_t& depth)
{
    const Unit* const units = text.data();
#if VELLUM_TOKENIZER_SSE2
    using Units = Block<Unit>;
    // At depth 1 with no "(" before the block's first ")", that ")" is the
    // closing one: the common case of a property's value, found from the
    // two masks alone.
    const auto closed_at_depth_one = [&](unsigned opens, unsigned closes) {
        const unsigned first_close = closes & (0u - closes);
        return depth == 1 && first_close != 0 && (opens & (first_close - 1)) == 0;
    };
    // A block at a time, without a branch per parenthesis: the depth after
    // each unit is the depth before the block plus the running sum of the
    // changes, and it moves by one at most, so the first unit where it is
    // 0 is the closing ")". A block can only get there from a depth no
    // greater than its size.
    for (; text.size() - i >= Units::size; i += Units::size) {
        const __m128i block = Units::loaded(units + i);
        const unsigned opens = Units::bits(Units::equal(block, '('));
        const unsigned closes = Units::bits(Units::equal(block, ')'));
        if (closed_at_depth_one(opens, closes)) {
            depth = 0;
            return i + static_cast<std::size_t>(std::countr_zero(closes));
        }
        if ((opens | closes) == 0) {
            continue;
        }
        const __m128i sums = Units::running_sum(Units::changes(block));
        if (depth <= static_cast<std::ptrdiff_t>(Units::size)) {
            const unsigned closed = Units::reaching_zero(sums, depth);
            if (closed != 0) {
                depth = 0;
                return i + static_cast<std::size_t>(std::countr_zero(closed));
            }
        }
        depth += Units::last(sums);
    }
    unsigned opens = 0;
    unsigned closes = 0;
    if (i < text.size() && tail_parentheses(text, i, opens, closes) && closed_at_depth_one(opens, closes)) {
        depth = 0;
        return i + static_cast<std::size_t>(std::countr_zero(closes));
    }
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

// The ")" that closes a value whose "(" comes just before i, when the
// value holds no "(": then it is the first ")". Scanned a unit at a time,
// which for the few units of a number costs less than setting up blocks;
// npos where a "(" or the end of text comes first, and closing_position
// has to count.
template <CodeUnit Unit>
[[gnu::always_inline]] inline std::size_t plain_value_end(std::basic_string_view<Unit> text, std::size_t i)
{
    for (; i < text.size(); ++i) {
        if (text[i] == Unit{')'}) {
            return i;
        }
        if (text[i] == Unit{'('}) {
            break;
        }
    }
    return text.npos;
}

} // namespace token_scan

// Takes one name "(" value ")" token off the front of text, by the rules
// NextToken (tokens/tokenizer.h) describes.
template <CodeUnit Unit>
[[gnu::always_inline]] inline void next_token(std::basic_string_view<Unit>& text, std::basic_string_view<Unit>& name,
    std::basic_string_view<Unit>& value)
{
    const std::size_t open = token_scan::first_opening(text);
    // Without a "(" the scan runs from the start, so a lone ")" closes
    // nothing and is refused below.
    std::ptrdiff_t depth = 1;
    const std::size_t i = token_scan::closing_position(text, open == text.npos ? 0 : open + 1, depth);
    if (depth != 0) [[unlikely]] {
        log_unmatched(text, open);
        name = value = text = {};
        return;
    }
    if (open == text.npos) [[unlikely]] {
        throw errors::invalid_argument_error();
    }
    // open < i < size here, so the parts need no bounds checks.
    const Unit* const units = text.data();
    name = trimmed(std::basic_string_view<Unit>(units, open));
    value = trimmed(std::basic_string_view<Unit>(units + open + 1, i - open - 1));
    text = trimmed(std::basic_string_view<Unit>(units + i + 1, text.size() - i - 1));
}

} // namespace vellum
