#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vellum::testing {

// A window's picture as xwd writes it (ZPixmap, 24 or 32 bits a pixel),
// read into 0xRRGGBB pixels. Throws std::runtime_error for anything else.
class XwdImage {
public:
    explicit XwdImage(const std::filesystem::path& file);

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    // 0xRRGGBB; the pixel must be inside.
    uint32_t pixel(int x, int y) const { return pixels_.at(static_cast<size_t>(y) * width_ + x); }

    // Writes the image as a PNG file.
    void save_png(const std::filesystem::path& file) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

} // namespace vellum::testing
