#pragma once

#include <cstdint>
#include <optional>

#include "vellum/conversions/api.h"
#include "vellum/shapes/canvas.h"

namespace vellum {

// A box in canvas units.
struct CanvasBox {
    double left;
    double top;
    double right;
    double bottom;

    bool operator==(const CanvasBox&) const = default;
};

// A canvas that draws nothing and keeps how far the drawing calls reach on
// every side, pens included, so that a drawing can be sized or fitted
// before it is drawn. It reads shapes only through their drawing calls, so
// it measures every kind, as drawn, without knowing any of them.
class VELLUM_API ExtentCanvas final : public Canvas {
public:
    // Pens are as wide in pixels as on the canvas that the extent is for.
    explicit ExtentCanvas(double units_per_pixel) : units_per_pixel_(units_per_pixel) {}

    // The box that holds everything drawn so far; nothing before the first
    // drawing call. NaN coordinates are passed over, so a side that only
    // NaN reached stays infinite, the far way round.
    std::optional<CanvasBox> extent() const;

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
    // Takes in both points, and the current pen's reach around them.
    void cover(double x1, double y1, double x2, double y2);

    double units_per_pixel_;
    int32_t fore_colour_ = 0;
    int16_t draw_width_ = 1;
    std::optional<CanvasBox> extent_;
};

} // namespace vellum
