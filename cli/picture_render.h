#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "vellum/canvas/cairo_file_canvas.h"
#include "vellum/cli/argument_values.h"
#include "vellum/cli/picture_driver.h"
#include "vellum/cli/pixel_size.h"

namespace vellum::cli {

// What to render and how.
struct RenderJob {
    std::filesystem::path file;
    std::filesystem::path output;
    OutputKind kind;
    // Nothing: the whole drawing and a margin (fitting_frame); a given size
    // shows the canvas from its origin.
    std::optional<PixelSize> size;
    double units_per_pixel;
    std::optional<CanvasPoint> select;
};

struct RenderOutcome {
    // What the load that was drawn left in the error log.
    std::u16string messages;
    // Whether a shape lay at the job's select point.
    bool selected;
};

// Draws the job's file into its output through the driver. Without a size
// the file is loaded first onto an ExtentCanvas and redrawn to measure it;
// then it is loaded again onto the Cairo canvas, so the picture needs no
// way to hand its shapes a new canvas. The output is written as a picture
// file is saved: through links, whole, and only once everything is drawn.
// Throws UsageError when the output cannot be written and the library's
// Error when a load or the drawing fails, and then leaves the output as
// it was.
RenderOutcome render_picture(PictureDriver& driver, const RenderJob& job);

} // namespace vellum::cli
