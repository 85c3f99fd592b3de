#include "cli/picture_render.h"

#include <memory>
#include <system_error>

#include "cli/extent_canvas.h"
#include "cli/usage_error.h"
#include "conversions/text.h"
#include "tokens/error.h"

namespace vellum::cli {

namespace {

PixelSize measured_size(PictureDriver& driver, const RenderJob& job)
{
    const auto measuring = std::make_shared<ExtentCanvas>(job.units_per_pixel);
    // Its messages are dropped: the load that is drawn logs the same again.
    driver.load(job.file, measuring);
    driver.redraw();
    return measuring->fitting_size();
}

std::shared_ptr<CairoCanvas> output_canvas(PixelSize size, const RenderJob& job)
{
    try {
        return std::make_shared<CairoCanvas>(size.width, size.height, job.kind, job.output, job.units_per_pixel);
    } catch (const Error& error) {
        throw UsageError("cannot write '" + job.output.string() + "': " + utf8_from_utf16(error.description()));
    }
}

} // namespace

RenderOutcome render_picture(PictureDriver& driver, const RenderJob& job)
{
    const PixelSize size = job.size ? *job.size : measured_size(driver, job);
    const std::shared_ptr<CairoCanvas> canvas = output_canvas(size, job);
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
