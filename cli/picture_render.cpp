#include "cli/picture_render.h"

#include <memory>
#include <system_error>

#include "canvas/extent_canvas.h"
#include "cli/render_frame.h"
#include "cli/usage_error.h"
#include "conversions/text.h"
#include "tokens/error.h"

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

std::shared_ptr<CairoFileCanvas> output_canvas(const RenderFrame& frame, const RenderJob& job)
{
    try {
        return std::make_shared<CairoFileCanvas>(
            frame.size.width, frame.size.height, job.kind, job.output, frame.view);
    } catch (const Error& error) {
        throw UsageError("cannot write '" + job.output.string() + "': " + utf8_from_utf16(error.description()));
    }
}

} // namespace

RenderOutcome render_picture(PictureDriver& driver, const RenderJob& job)
{
    const RenderFrame frame
        = job.size ? RenderFrame{*job.size, CanvasView{0, 0, job.units_per_pixel}} : measured_frame(driver, job);
    const std::shared_ptr<CairoFileCanvas> canvas = output_canvas(frame, job);
    try {
        RenderOutcome outcome{driver.load(job.file, canvas), false};
        if (job.select) {
            outcome.selected = driver.select_at(job.select->X, job.select->Y);
        }
        driver.redraw();
        canvas->save();
        return outcome;
    } catch (const Error&) {
        // The canvas has created the output; an unfinished picture is no picture.
        std::error_code ignored;
        std::filesystem::remove(job.output, ignored);
        throw;
    }
}

} // namespace vellum::cli
