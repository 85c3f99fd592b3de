#pragma once

namespace vellum::cli {

// The size of a rendered picture in pixels.
struct PixelSize {
    int width;
    int height;

    // The largest side that a rendered picture may have.
    static constexpr int max_side = 4096;

    bool operator==(const PixelSize&) const = default;
};

} // namespace vellum::cli
