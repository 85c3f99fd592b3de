/*
 * Works out the frame and handles round a selected shape, finds the handle under a point, and
 * turns a drag of that handle into new geometry. Everything is kept in canvas units; pixel sizes
 * are multiplied by the zoom given at construction, so a frame holds for one zoom and one geometry
 * and is made anew when either changes. The frame's drawing, its handles and the resizing all
 * start from bounds_of.
 */
#include "vellum/editor/selection_frame.h"

#include <algorithm>
#include <cmath>

namespace vellum::editor {

namespace {

constexpr int32_t handle_fill = 0xFFFFFF;
constexpr int32_t dotted = 2;
constexpr int32_t solid_fill = 0;
constexpr int32_t no_fill = 1;

} // namespace

// The result has left <= right and top <= bottom for finite input, whichever way the corners were
// given; a circle's radius counts without its sign.
CanvasBox bounds_of(const ShapeGeometry& shape)
{
    if (shape.kind == ShapeKind::circle) {
        const double r = std::fabs(double{shape.radius});
        return {shape.x1 - r, shape.y1 - r, shape.x1 + r, shape.y1 + r};
    }
    return {std::min(shape.x1, shape.x2), std::min(shape.y1, shape.y2), std::max(shape.x1, shape.x2),
        std::max(shape.y1, shape.y2)};
}

// A line's handles sit on its very ends, the others on the corners of the widened box: at 15 units
// a pixel the margin of 4 puts them 60 units outside the bounds.
SelectionFrame::SelectionFrame(const ShapeGeometry& shape, double units_per_pixel) : units_per_pixel_(units_per_pixel)
{
    const CanvasBox bounds = bounds_of(shape);
    const double out = margin * units_per_pixel;
    box_ = {bounds.left - out, bounds.top - out, bounds.right + out, bounds.bottom + out};
    if (shape.kind == ShapeKind::line) {
        handles_ = {{Handle::Grip::start, shape.x1, shape.y1}, {Handle::Grip::end, shape.x2, shape.y2}};
        return;
    }
    const auto left = static_cast<float>(box_.left);
    const auto top = static_cast<float>(box_.top);
    const auto right = static_cast<float>(box_.right);
    const auto bottom = static_cast<float>(box_.bottom);
    handles_ = {{Handle::Grip::top_left, left, top}, {Handle::Grip::top_right, right, top},
        {Handle::Grip::bottom_right, right, bottom}, {Handle::Grip::bottom_left, left, bottom}};
}

std::optional<Handle> SelectionFrame::handle_at(double X, double Y) const
{
    // One pixel more than the drawn half side: at 15 units a pixel a press counts up to 75 units
    // away in each direction. Where handles overlap, the first in the list wins, so a line of no
    // length gives its start.
    const double reach = (handle_reach + 1) * units_per_pixel_;
    for (const Handle& handle : handles_) {
        if (std::fabs(X - handle.X) <= reach && std::fabs(Y - handle.Y) <= reach)
            return handle;
    }
    return std::nullopt;
}

void draw_rubber_band(Canvas& canvas, const CanvasBox& band)
{
    // The colour goes with each call, so the pen colour stays as the shapes left it.
    canvas.DrawWidth(1);
    canvas.DrawStyle(dotted);
    canvas.FillStyle(no_fill);
    canvas.Line(canvas_flags::box_line, static_cast<float>(band.left), static_cast<float>(band.top),
        static_cast<float>(band.right), static_cast<float>(band.bottom), CanvasValue(SelectionFrame::colour));
}

void SelectionFrame::draw(Canvas& canvas, bool with_handles) const
{
    draw_rubber_band(canvas, box_);
    if (!with_handles)
        return;
    // The rubber band left the pen dotted and the fill off; both must be set again before the
    // handles.
    canvas.DrawStyle(0);
    canvas.FillStyle(solid_fill);
    canvas.FillColor(handle_fill);
    // Scaled by the zoom, so handles keep their size in pixels.
    const auto half = static_cast<float>(handle_reach * units_per_pixel_);
    for (const Handle& handle : handles_) {
        canvas.Line(canvas_flags::box_line, handle.X - half, handle.Y - half, handle.X + half, handle.Y + half,
            CanvasValue(colour));
    }
}

ShapeGeometry resized(const ShapeGeometry& shape, Handle::Grip grip, double dx, double dy)
{
    ShapeGeometry result = shape;
    if (shape.kind == ShapeKind::line) {
        if (grip == Handle::Grip::start) {
            result.x1 = static_cast<float>(shape.x1 + dx);
            result.y1 = static_cast<float>(shape.y1 + dy);
        } else if (grip == Handle::Grip::end) {
            result.x2 = static_cast<float>(shape.x2 + dx);
            result.y2 = static_cast<float>(shape.y2 + dy);
        }
        // A corner grip does not apply to a line and leaves it as it was.
        return result;
    }
    // Starting from ordered bounds makes a grip such as top_left mean the visible corner, even
    // when x1 is greater than x2.
    CanvasBox box = bounds_of(shape);
    const bool at_left = grip == Handle::Grip::top_left || grip == Handle::Grip::bottom_left;
    const bool at_top = grip == Handle::Grip::top_left || grip == Handle::Grip::top_right;
    (at_left ? box.left : box.right) += dx;
    (at_top ? box.top : box.bottom) += dy;
    // A circle centred on (100, 100) with radius 50, its bottom right corner dragged by (30, 10),
    // has that corner at (180, 160); the distances are 80 and 60, so the radius becomes 80.
    if (shape.kind == ShapeKind::circle) {
        const double x = at_left ? box.left : box.right;
        const double y = at_top ? box.top : box.bottom;
        result.radius = static_cast<float>(std::max(std::fabs(x - shape.x1), std::fabs(y - shape.y1)));
        return result;
    }
    // A corner dragged past the opposite one leaves x1 greater than x2 here; the corners are not
    // put back in order.
    result.x1 = static_cast<float>(box.left);
    result.y1 = static_cast<float>(box.top);
    result.x2 = static_cast<float>(box.right);
    result.y2 = static_cast<float>(box.bottom);
    return result;
}

} // namespace vellum::editor
