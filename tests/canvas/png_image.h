#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vellum::testing {

// The pixels of a PNG file, read through Cairo, as 0x00BBGGRR colours.
class PngImage {
public:
    // Throws std::runtime_error when the file is no readable PNG.
    explicit PngImage(const std::filesystem::path& path);

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    int32_t pixel(int x, int y) const { return pixels_.at(static_cast<size_t>(y) * width_ + x); }

private:
    int width_;
    int height_;
    std::vector<int32_t> pixels_;
};

// The mean absolute difference of the colour channels of two images of one size, 0 to 255.
double mean_difference(const PngImage& a, const PngImage& b);

// The largest difference between the channels of two colours, 0 to 255.
int channel_distance(int32_t a, int32_t b);

} // namespace vellum::testing
