#pragma once

#include <optional>
#include <vector>

#include "shapes/canvas.h"

namespace vellum::editor {

// A point that hits a shape by its own IsAt rule.
struct HitPoint {
    float X;
    float Y;
};

// A canvas that draws nothing and keeps, for every shape that draws on it,
// bottom first, a point that the shape's IsAt answers true for: a circle's
// centre, a segment's first end, a box's or an ellipse's centre. It tells
// the shapes apart by their drawing prologue, which starts with a
// ForeColor write each time, so a shape that makes no drawing call (an
// ellipse narrower than 1) or one that no point hits (a circle of radius
// 0, NaN coordinates) keeps its place in the list with no point.
class HitPointCanvas final : public Canvas {
public:
    const std::vector<std::optional<HitPoint>>& points() const noexcept { return points_; }

    void ForeColor(int32_t colour) override;
    CanvasValue ForeColor() override { return CanvasValue(fore_colour_); }
    void FillStyle(int32_t) override {}
    void FillColor(int32_t) override {}
    void DrawWidth(int16_t) override {}
    void DrawStyle(int32_t) override {}
    void Cls() override {}
    void Line(int16_t flags, float X1, float Y1, float X2, float Y2, const CanvasValue& colour) override;
    void Circle(int16_t flags, float X, float Y, float radius, const CanvasValue& colour, const CanvasValue& start,
        const CanvasValue& end, const CanvasValue& aspect) override;

private:
    // The point for the shape now drawing, if it is one.
    void take(double X, double Y);

    std::vector<std::optional<HitPoint>> points_;
    int32_t fore_colour_ = 0;
};

} // namespace vellum::editor
