#include "editor/hit_point_canvas.h"

#include <cmath>

namespace vellum::editor {

void HitPointCanvas::ForeColor(int32_t colour)
{
    fore_colour_ = colour;
    points_.emplace_back();
}

void HitPointCanvas::Line(int16_t flags, float X1, float Y1, float X2, float Y2, const CanvasValue&)
{
    // A box is hit anywhere inside, edges included, so its centre is; a
    // segment is hit within a distance of it, so its end is.
    if ((flags & canvas_flags::box) != 0)
        take((double{X1} + X2) / 2, (double{Y1} + Y2) / 2);
    else
        take(X1, Y1);
}

void HitPointCanvas::Circle(int16_t flags, float X, float Y, float radius, const CanvasValue&, const CanvasValue&,
    const CanvasValue&, const CanvasValue&)
{
    // An ellipse draws about the centre of its box; a circle holds its
    // centre only when its radius squared is more than 0 in single
    // precision, and answers at all only when that squared radius fits.
    const float radius_squared = static_cast<float>(double{radius} * radius);
    if ((flags & canvas_flags::aspect) != 0 || (radius_squared > 0 && std::isfinite(radius_squared)))
        take(X, Y);
}

void HitPointCanvas::take(double X, double Y)
{
    if (points_.empty() || !std::isfinite(X) || !std::isfinite(Y))
        return;
    points_.back() = HitPoint{static_cast<float>(X), static_cast<float>(Y)};
}

} // namespace vellum::editor
