#pragma once

#include "vellum/editor/shape_geometry.h"
#include "vellum/editor/shape_style.h"
#include "vellum/shapes/canvas.h"

namespace vellum::editor {

// Draws the shape that a tool drag would make, in the style that it would
// get, with the canvas calls that the shape itself would make: the preview
// looks as the shape will.
void draw_preview(Canvas& canvas, const ShapeGeometry& geometry, const ShapeStyle& style);

} // namespace vellum::editor
