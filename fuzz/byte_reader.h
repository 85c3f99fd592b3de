#pragma once

// Takes the values a fuzz target needs off the front of its input; once
// the input is used up every value reads as zero, so a short input still
// makes a whole, if dull, call.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vellum::fuzz {

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) noexcept : data_(data), end_(data + size) {}

    bool empty() const noexcept { return data_ == end_; }

    uint8_t byte() noexcept { return empty() ? 0 : *data_++; }

    // Little-endian, as many bytes as the type has.
    template <class Integer>
    Integer number() noexcept
    {
        uint64_t bits = 0;
        for (size_t i = 0; i < sizeof(Integer); ++i) {
            bits |= static_cast<uint64_t>(byte()) << (8 * i);
        }
        return static_cast<Integer>(bits);
    }

    // One of count choices (count > 0).
    size_t pick(size_t count) noexcept { return byte() % count; }

    // Up to max_length code units of 16 bits, the length first; NULs and
    // unpaired surrogates included.
    std::u16string text(size_t max_length)
    {
        std::u16string text(pick(max_length + 1), u'\0');
        for (char16_t& unit : text) {
            unit = number<char16_t>();
        }
        return text;
    }

private:
    const uint8_t* data_;
    const uint8_t* end_;
};

} // namespace vellum::fuzz
