#include "vellum/cli/picture_render.h"

#include <memory>

#include "vellum/cli/render_frame.h"
#include "vellum/cli/usage_error.h"
#include "vellum/files/replacing_file.h"
#include "vellum/view/extent_canvas.h"

namespace vellum::cli {

namespace {

RenderFrame measured_frame(PictureDriver& driver, const RenderJob& job)
{
    const auto measuring = std::make_shared<ExtentCanvas>(job.units_per_pixel);
    // Its messages are dropped: the load that is drawn logs the same again.
    driver.load(job.file, measuring);
    driver.redraw();
    return fitting_frame(*measuring, job.units_per_pixel);
}

void refuse_failed_output(const RenderJob& job, const files::FileResult& result)
{
    if (result.failed()) {
        throw UsageError("cannot write '" + job.output.string() + "': " + result.error.message());
    }
}

} // namespace

RenderOutcome render_picture(PictureDriver& driver, const RenderJob& job)
{
    const RenderFrame frame =
        job.size ? RenderFrame{*job.size, CanvasView{0, 0, job.units_per_pixel}} : measured_frame(driver, job);
    // Opened as a save opens a picture file, and written only once the
    // whole picture is drawn.
    files::ReplacingFile output;
    refuse_failed_output(job, output.open(job.output.string()));
    const auto canvas = std::make_shared<CairoFileCanvas>(frame.size.width, frame.size.height, job.kind, frame.view);
    RenderOutcome outcome{driver.load(job.file, canvas), false};
    if (job.select) {
        outcome.selected = driver.select_at(job.select->X, job.select->Y);
    }
    driver.redraw();
    output.write_bytes(canvas->save());
    refuse_failed_output(job, output.commit());
    return outcome;
}

} // namespace vellum::cli
