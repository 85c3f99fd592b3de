#include "vellum/view/extent_canvas.h"

#include <algorithm>
#include <cmath>

#include "vellum/view/canvas_number.h"

namespace vellum {

namespace {

// The farther of the two, or the one kept when the candidate is NaN; and so for the nearer.
double farther(double kept, double candidate) { return candidate > kept ? candidate : kept; }
double nearer(double kept, double candidate) { return candidate < kept ? candidate : kept; }

} // namespace

std::optional<CanvasBox> ExtentCanvas::extent() const { return extent_; }

void ExtentCanvas::Line(int16_t, float X1, float Y1, float X2, float Y2, const CanvasValue&)
{
    // The box form and the segment reach equally far.
    cover(X1, Y1, X2, Y2);
}

void ExtentCanvas::Circle(int16_t flags, float X, float Y, float radius, const CanvasValue&, const CanvasValue&,
    const CanvasValue&, const CanvasValue& aspect)
{
    const double ratio = (flags & canvas_flags::aspect) != 0 ? number_from(aspect) : 1.0;
    const auto [rx, ry] = ellipse_radii(radius, ratio);
    cover(X - rx, Y - ry, X + rx, Y + ry);
}

void ExtentCanvas::cover(double x1, double y1, double x2, double y2)
{
    const double pen = std::max<int16_t>(draw_width_, 1) * units_per_pixel_ / 2;
    if (!extent_) {
        // Infinite sides give way to the first number; NaN never does.
        extent_ = CanvasBox{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    }
    for (const double x : {x1, x2}) {
        extent_->left = nearer(extent_->left, x - pen);
        extent_->right = farther(extent_->right, x + pen);
    }
    for (const double y : {y1, y2}) {
        extent_->top = nearer(extent_->top, y - pen);
        extent_->bottom = farther(extent_->bottom, y + pen);
    }
}

} // namespace vellum
