#pragma once

#include <span>

#include <cairo.h>

#include "bench/mixed_drawing.h"
#include "vellum/view/canvas_view.h"

namespace vellum::bench {

// The baseline of every drawing benchmark: the shapes drawn with Cairo
// directly from plain structs, through the view: the same paths, fills,
// hatches and pens as the Cairo canvas draws them, without the shapes,
// the canvas interface or its argument values. Paints the background
// white first.
void draw_all_directly(cairo_t* context, std::span<const PlainShape> shapes, const CanvasView& view);

} // namespace vellum::bench
