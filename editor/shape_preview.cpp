/*
 * Puts the style's pen and fill on the canvas, then makes the one drawing call that the geometry's
 * kind needs. The order matters: the circle and line calls take their colour from the canvas's
 * ForeColor, and nothing here puts the canvas's earlier attributes back.
 */
#include "vellum/editor/shape_preview.h"

#include <algorithm>

#include "vellum/shapes/ellipse.h"

namespace vellum::editor {

void draw_preview(Canvas& canvas, const ShapeGeometry& geometry, const ShapeStyle& style)
{
    canvas.ForeColor(style.fore_colour);
    canvas.FillStyle(style.fill_style);
    canvas.FillColor(style.fill_colour);
    canvas.DrawWidth(style.draw_width);
    canvas.DrawStyle(style.draw_style);
    // Boxes keep their corners in order, as SetCoordinates stores them.
    const float left = std::min(geometry.x1, geometry.x2);
    const float top = std::min(geometry.y1, geometry.y2);
    const float right = std::max(geometry.x1, geometry.x2);
    const float bottom = std::max(geometry.y1, geometry.y2);
    switch (geometry.kind) {
    case ShapeKind::circle:
        canvas.Circle(canvas_flags::coloured_circle, geometry.x1, geometry.y1, geometry.radius, canvas.ForeColor(),
            not_given(), not_given(), not_given());
        return;
    case ShapeKind::ellipse:
        DrawEllipse(canvas, left, top, right, bottom);
        return;
    case ShapeKind::line:
        // The ends go as given: ordered corners would turn a line from (0, 9) to (9, 0) into (0,
        // 0) to (9, 9), the other diagonal.
        canvas.Line(canvas_flags::segment_line, geometry.x1, geometry.y1, geometry.x2, geometry.y2, canvas.ForeColor());
        return;
    case ShapeKind::rectangle:
        canvas.Line(canvas_flags::box_line, left, top, right, bottom, canvas.ForeColor());
        return;
    }
}

} // namespace vellum::editor
