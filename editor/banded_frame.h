#pragma once

#include <cairo.h>

#include "vellum/editor/frame_calls.h"
#include "vellum/view/canvas_view.h"

namespace vellum::editor {

// How many bands a frame is drawn in: one a core, at most four.
int frame_bands() noexcept;

// Plays a frame's calls onto context (the window's, width × height pixels
// seen through view) with the pixels that Cairo canvases on context would
// draw, in bands of rows rasterised at once, each on a thread of its own
// into a surface of its own, then composed in place. One band, a window
// too small to share, or calls that reach so far beyond the window that a
// Cairo canvas would cut them differently for a band than for the whole
// (page_reach.h) are drawn on context itself. Gives how many bands it
// drew in. Throws what the Cairo canvas throws.
int paint_in_bands(const FrameCalls& calls, cairo_t* context, const CanvasView& view, int width, int height, int bands);

} // namespace vellum::editor
