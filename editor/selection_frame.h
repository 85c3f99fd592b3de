#pragma once

#include <optional>
#include <vector>

#include "vellum/editor/shape_geometry.h"
#include "vellum/shapes/canvas.h"
#include "vellum/view/extent_canvas.h"

namespace vellum::editor {

// Where a resize handle sits, in canvas units, and which point of the
// shape it drags: a corner of a box or of a circle's square, or an end of
// a line.
struct Handle {
    enum class Grip { top_left, top_right, bottom_right, bottom_left, start, end };

    Grip grip;
    float X;
    float Y;
};

// The editor's mark round a selected shape, drawn over the drawing so that
// a thin or pale shape shows it too: the shape's bounds, a few pixels out,
// with its handles.
class SelectionFrame {
public:
    // Pixels between the shape's bounds and the frame.
    static constexpr double margin = 4;
    // Half a handle's side, in pixels; a press this close grips it.
    static constexpr double handle_reach = 4;
    // 0x00BBGGRR: the desktop's selection blue.
    static constexpr int32_t colour = 0xE48435;

    // The frame of the shape seen at the zoom (canvas units a pixel).
    SelectionFrame(const ShapeGeometry& shape, double units_per_pixel);

    const CanvasBox& box() const noexcept { return box_; }
    const std::vector<Handle>& handles() const noexcept { return handles_; }
    // The handle within reach of the canvas point, if any.
    std::optional<Handle> handle_at(double X, double Y) const;

    // The dotted frame, and with_handles its handles.
    void draw(Canvas& canvas, bool with_handles) const;

private:
    double units_per_pixel_;
    CanvasBox box_;
    std::vector<Handle> handles_;
};

// A rubber band of Select, dotted as the frames are.
void draw_rubber_band(Canvas& canvas, const CanvasBox& band);

// The box that the shape's geometry covers, pens left out.
CanvasBox bounds_of(const ShapeGeometry& shape);

// The shape with the handle's point dragged dx and dy further: a box's
// corner moves and the opposite one stays; a circle keeps its centre and
// takes the radius that reaches the moved corner's farther side; a line's
// end moves.
ShapeGeometry resized(const ShapeGeometry& shape, Handle::Grip grip, double dx, double dy);

} // namespace vellum::editor
