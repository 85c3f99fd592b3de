#include "cli/extent_canvas.h"

#include <algorithm>
#include <cmath>

#include "canvas/canvas_number.h"

namespace vellum::cli {

namespace {

// A side in pixels for a reach in pixels; the clamp comes first so that a
// huge or infinite reach never meets the conversion to int.
int side_for(double reach)
{
    return static_cast<int>(std::clamp(std::ceil(reach) + ExtentCanvas::margin, 1.0, double{PixelSize::max_side}));
}

} // namespace

PixelSize ExtentCanvas::fitting_size() const
{
    // A point names the centre of its pixel: half a pixel more to its edge.
    return {side_for(right_ / units_per_pixel_ + 0.5), side_for(bottom_ / units_per_pixel_ + 0.5)};
}

void ExtentCanvas::Line(int16_t, float X1, float Y1, float X2, float Y2, const CanvasValue&)
{
    // The box form and the segment reach equally far.
    cover(std::max(X1, X2), std::max(Y1, Y2));
}

void ExtentCanvas::Circle(int16_t flags, float X, float Y, float radius, const CanvasValue&, const CanvasValue&,
    const CanvasValue&, const CanvasValue& aspect)
{
    const double ratio = (flags & canvas_flags::aspect) != 0 ? number_from(aspect) : 1.0;
    const auto [rx, ry] = ellipse_radii(radius, ratio);
    cover(X + rx, Y + ry);
}

void ExtentCanvas::cover(double x, double y)
{
    const double pen = std::max<int16_t>(draw_width_, 1) * units_per_pixel_ / 2;
    // A NaN coordinate compares false and is passed over.
    right_ = std::max(right_, x + pen);
    bottom_ = std::max(bottom_, y + pen);
}

} // namespace vellum::cli
