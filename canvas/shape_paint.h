#pragma once

#include <cstdint>
#include <functional>

#include <cairo.h>

#include "vellum/canvas/fill_style.h"
#include "vellum/canvas/pen_style.h"

namespace vellum {

// Adds one shape's outline to the current path; called once per pass.
using PathTrace = std::function<void()>;

// Sets a 0x00BBGGRR colour as the source; the high byte is not used.
void set_source_colour(cairo_t* context, int32_t colour);

// Paints the inside of the traced shape as the fill look says, hatches on the grid.
void paint_fill(cairo_t* context, const PathTrace& trace, FillLook look, int32_t colour, HatchGrid grid);

// Strokes the traced path with the pen. Only a closed shape keeps an
// inside pen within its edge; an open one is stroked as solid.
void paint_outline(cairo_t* context, const PathTrace& trace, const PenLook& pen, int32_t colour, bool closed);

} // namespace vellum
