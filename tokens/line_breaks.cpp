#include "vellum/tokens/line_breaks.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "vellum/tokens/next_token.h"

namespace vellum {

namespace {

// A block of bytes, and where its first line break is.
#if VELLUM_TOKENIZER_SSE2
// The tokenizer's blocks.
struct Bytes {
    using Units = token_scan::Block<char>;
    static constexpr std::size_t size = Units::size;
    __m128i units;

    static Bytes loaded(const char* in) { return {Units::loaded(in)}; }
    void store(char* out) const { Units::stored(units, out); }
    // One bit a line break, from the first byte on.
    unsigned line_breaks() const
    {
        return Units::bits(_mm_or_si128(Units::equal(units, '\r'), Units::equal(units, '\n')));
    }
    static std::size_t first(unsigned breaks) { return static_cast<std::size_t>(std::countr_zero(breaks)); }
};
#else
// Without SSE2 (WebAssembly) the tokenizer scans a unit at a time; these
// blocks are 64-bit words.
struct Bytes {
    static constexpr std::size_t size = sizeof(std::uint64_t);
    std::uint64_t units;

    static Bytes loaded(const char* in)
    {
        Bytes block{};
        std::memcpy(&block.units, in, size);
        return block;
    }
    void store(char* out) const { std::memcpy(out, &units, size); }
    // The high bit of each byte that is a line break: of each zero byte of
    // the word with each kind cancelled, exactly, without a borrow between
    // bytes.
    std::uint64_t line_breaks() const
    {
        constexpr std::uint64_t low_bits = 0x7F7F7F7F7F7F7F7F;
        constexpr std::uint64_t ones = 0x0101010101010101;
        const auto zero_bytes = [](std::uint64_t bytes) {
            return ~(((bytes & low_bits) + low_bits) | bytes | low_bits);
        };
        return zero_bytes(units ^ (ones * '\r')) | zero_bytes(units ^ (ones * '\n'));
    }
    static std::size_t first(std::uint64_t breaks)
    {
        const int bit =
            std::endian::native == std::endian::little ? std::countr_zero(breaks) : std::countl_zero(breaks);
        return static_cast<std::size_t>(bit) / 8;
    }
};
#endif

} // namespace

void drop_line_breaks(std::string& bytes)
{
    constexpr auto block_size = static_cast<std::ptrdiff_t>(Bytes::size);
    char* out = bytes.data();
    const char* in = bytes.data();
    const char* const end = in + bytes.size();
    // Every byte is stored and only kept by the step: no branch to mispredict.
    const auto keep_all_but_line_breaks = [&](const char* last) {
        for (; in != last; ++in) {
            *out = *in;
            out += *in != '\r' && *in != '\n';
        }
    };
    // A record is some 100 bytes long, so most blocks hold no line break
    // and the rest one or two. A block is stored whole at out: what follows
    // its first line break there is either the block's own bytes, read
    // already, or bytes before in, which only later blocks write again.
    while (end - in >= block_size) {
        const Bytes block = Bytes::loaded(in);
        const auto breaks = block.line_breaks();
        if (breaks == 0) {
            block.store(out);
            out += block_size;
            in += block_size;
        } else if (in - out >= block_size) {
            const std::size_t kept = Bytes::first(breaks);
            block.store(out);
            out += kept;
            in += kept + 1;
        } else {
            // Only near the start, before a block's worth of line breaks
            // has been dropped: a whole block would overwrite bytes not yet
            // read.
            keep_all_but_line_breaks(in + block_size);
        }
    }
    keep_all_but_line_breaks(end);
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
}

} // namespace vellum
