#pragma once

#include <cstdint>

#include "cli/pixel_size.h"
#include "shapes/canvas.h"

namespace vellum::cli {

// A canvas that draws nothing and keeps how far right and down the drawing
// calls reach, pens included, so that a picture can be sized before it is
// drawn. It reads shapes only through their drawing calls, so it measures
// every kind, as drawn, without knowing any of them.
class ExtentCanvas final : public Canvas {
public:
    // Pixels of background around the drawing, on the right and bottom.
    static constexpr int margin = 20;

    // Pens are as wide in pixels as on the canvas that the size is for.
    explicit ExtentCanvas(double units_per_pixel) : units_per_pixel_(units_per_pixel) {}

    // Room from the origin for everything drawn so far, plus the margin; at
    // most PixelSize::max_side a side. Whatever lies left of or above the
    // origin is off every canvas and does not count.
    PixelSize fitting_size() const;

    void ForeColor(int32_t colour) override { fore_colour_ = colour; }
    CanvasValue ForeColor() override { return CanvasValue(fore_colour_); }
    void FillStyle(int32_t) override {}
    void FillColor(int32_t) override {}
    void DrawWidth(int16_t width) override { draw_width_ = width; }
    void DrawStyle(int32_t) override {}

    void Cls() override {}
    void Line(int16_t flags, float X1, float Y1, float X2, float Y2, const CanvasValue& colour) override;
    // The ellipse's radii are found as the Cairo canvas finds them.
    void Circle(int16_t flags, float X, float Y, float radius, const CanvasValue& colour, const CanvasValue& start,
        const CanvasValue& end, const CanvasValue& aspect) override;

private:
    // Takes in a point, and the current pen's reach around it.
    void cover(double x, double y);

    double units_per_pixel_;
    int32_t fore_colour_ = 0;
    int16_t draw_width_ = 1;
    // Canvas units.
    double right_ = 0;
    double bottom_ = 0;
};

} // namespace vellum::cli
