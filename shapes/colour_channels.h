#pragma once

#include <cstdint>

namespace vellum {

// The red, green and blue of a canvas colour, 0x00BBGGRR, each from 0 to
// 1; the high byte is not used.
struct ColourChannels {
    double red;
    double green;
    double blue;
};

constexpr ColourChannels colour_channels(int32_t colour)
{
    const auto channel = [colour](int shift) { return ((static_cast<uint32_t>(colour) >> shift) & 0xFF) / 255.0; };
    return {channel(0), channel(8), channel(16)};
}

} // namespace vellum
