#pragma once

#include "vellum/cli/pixel_size.h"
#include "vellum/view/canvas_view.h"
#include "vellum/view/extent_canvas.h"

namespace vellum::cli {

// The pixels of an output and where the drawing stands in them.
struct RenderFrame {
    PixelSize size;
    CanvasView view;

    bool operator==(const RenderFrame&) const = default;
};

// Pixels of background around a measured drawing.
inline constexpr int frame_margin = 20;

// The frame that shows the whole measured drawing, at units_per_pixel,
// with the margin on the right and bottom, and on the left or top too where
// the drawing reaches past the canvas origin on that side; otherwise the
// origin stays at the top left, as far as the drawing lies right of and
// below it. At most PixelSize::max_side a side: a drawing too large for
// that keeps the origin at the top left and is cut off on the right and
// bottom, unless it lies wholly left of or above the origin, when the
// frame ends at its right or bottom margin. An empty drawing is the
// margin alone.
RenderFrame fitting_frame(const ExtentCanvas& measured, double units_per_pixel);

} // namespace vellum::cli
