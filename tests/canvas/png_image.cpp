/*
 * Loads a PNG through Cairo into a plain list of colours and measures how far colours or whole
 * images differ. The constructor copies the pixels row by row, so the Cairo surface is not needed
 * afterwards. Both measures compare the three colour channels one at a time.
 */
#include "tests/canvas/png_image.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "vellum/canvas/cairo_handles.h"

namespace vellum::testing {

namespace {

// Index 0 is red, 1 green and 2 blue: 0xFF0000 at index 2 gives 255.
int channel(int32_t colour, int index) { return (static_cast<uint32_t>(colour) >> (8 * index)) & 0xFF; }

} // namespace

PngImage::PngImage(const std::filesystem::path& path)
{
    const SurfaceHandle surface(cairo_image_surface_create_from_png(path.c_str()));
    // Cairo reports a failed read through the surface's status, not a null pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot read PNG " + path.string());
    width_ = cairo_image_surface_get_width(surface.get());
    height_ = cairo_image_surface_get_height(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    pixels_.reserve(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        // Rows may be padded, so each start is found from the stride in bytes, not from the width.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        // Cairo keeps 0xAARRGGBB in native order; every image here is opaque.
        for (int x = 0; x < width_; ++x) {
            const uint32_t argb = row[x];
            // Swaps red and blue and drops alpha: 0xFFFF0000 becomes 0x0000FF.
            pixels_.push_back(static_cast<int32_t>(((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16)));
        }
    }
}

double mean_difference(const PngImage& a, const PngImage& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        throw std::invalid_argument("images of different sizes");
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int index = 0; index < 3; ++index)
                sum += std::abs(channel(a.pixel(x, y), index) - channel(b.pixel(x, y), index));
    return sum / (3.0 * a.width() * a.height());
}

int channel_distance(int32_t a, int32_t b)
{
    // For 0x0000FF and 0x0010F0 the channels differ by 15, 16 and 0, which gives 16.
    int largest = 0;
    for (int index = 0; index < 3; ++index)
        largest = std::max(largest, std::abs(channel(a, index) - channel(b, index)));
    return largest;
}

} // namespace vellum::testing
