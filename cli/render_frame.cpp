#include "vellum/cli/render_frame.h"

#include <algorithm>
#include <cmath>

namespace vellum::cli {

namespace {

// Whole pixels, so that the drawing keeps its place on the pixel grid; the
// clamps come first so that a huge or infinite reach never meets the
// conversion to int.
int whole_pixels(double pixels, double limit) { return static_cast<int>(std::clamp(pixels, -limit, limit)); }

struct Span {
    int first;
    int length;
};

// The pixels from the first edge to the last along one axis, for the edges
// as device positions with the origin pixel at 0.
Span span_of(double low_edge, double high_edge)
{
    // Far enough beyond any output to tell a drawing that fits from one that does not.
    constexpr double limit = 1 << 29;
    // A point names the centre of its pixel: the edges lie in pixels floor() and ceil() - 1.
    const int wanted_first = low_edge < 0 ? whole_pixels(std::floor(low_edge), limit) - frame_margin : 0;
    // Nothing reaches right of or below the origin's pixel: the margin starts there.
    const double reach = wanted_first < 0 ? high_edge : std::max(high_edge, 0.5);
    const int last = whole_pixels(std::ceil(reach), limit) + frame_margin;
    // Too long for one output: the end nearest the origin is kept, and the
    // origin where the drawing reaches it.
    const int first =
        last - wanted_first <= PixelSize::max_side ? wanted_first : std::min(0, last - PixelSize::max_side);
    return {first, std::clamp(last - first, 1, PixelSize::max_side)};
}

} // namespace

RenderFrame fitting_frame(const ExtentCanvas& measured, double units_per_pixel)
{
    // With nothing drawn, the origin's pixel alone.
    const CanvasBox box = measured.extent().value_or(CanvasBox{0, 0, 0, 0});
    const CanvasView unshifted{0, 0, units_per_pixel};
    const Span across = span_of(unshifted.pixel_x(box.left), unshifted.pixel_x(box.right));
    const Span down = span_of(unshifted.pixel_y(box.top), unshifted.pixel_y(box.bottom));
    return {{across.length, down.length},
        CanvasView{across.first * units_per_pixel, down.first * units_per_pixel, units_per_pixel}};
}

} // namespace vellum::cli
