#include "cli/picture_render.h"

#include <memory>
#include <optional>

#include "cli/render_frame.h"
#include "cli/usage_error.h"
#include "conversions/text.h"
#include "document/replacing_file.h"
#include "tokens/error.h"
#include "view/extent_canvas.h"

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

[[noreturn]] void refuse_output(const RenderJob& job, const Error& error)
{
    throw UsageError("cannot write '" + job.output.string() + "': " + utf8_from_utf16(error.description()));
}

} // namespace

RenderOutcome render_picture(PictureDriver& driver, const RenderJob& job)
{
    const RenderFrame frame =
        job.size ? RenderFrame{*job.size, CanvasView{0, 0, job.units_per_pixel}} : measured_frame(driver, job);
    // Opened as a save opens a picture file, and written only once the
    // whole picture is drawn.
    std::optional<ReplacingFile> output;
    try {
        output.emplace(job.output.string());
    } catch (const Error& error) {
        refuse_output(job, error);
    }
    const auto canvas = std::make_shared<CairoFileCanvas>(frame.size.width, frame.size.height, job.kind, frame.view);
    RenderOutcome outcome{driver.load(job.file, canvas), false};
    if (job.select) {
        outcome.selected = driver.select_at(job.select->X, job.select->Y);
    }
    driver.redraw();
    output->write_bytes(canvas->save());
    try {
        output->commit();
    } catch (const Error& error) {
        refuse_output(job, error);
    }
    return outcome;
}

} // namespace vellum::cli
