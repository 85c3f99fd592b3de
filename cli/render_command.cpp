// vellum render FILE OUT: a picture file drawn into a PNG, SVG or PDF file.

#include <memory>
#include <ostream>

#include "vellum/cli/argument_values.h"
#include "vellum/cli/automation_picture_driver.h"
#include "vellum/cli/command.h"
#include "vellum/cli/direct_picture_driver.h"
#include "vellum/cli/picture_loading.h"
#include "vellum/cli/picture_render.h"
#include "vellum/cli/text_output.h"

namespace vellum::cli {

namespace {

// True marks an option that takes a value; render_job_from reads those three, while driver_for
// only asks whether the flag is present.
constexpr OptionRule render_options[] = {
    {"size", true},
    {"scale", true},
    {"select", true},
    {"automation", false},
};

RenderJob render_job_from(const ParsedArguments& arguments)
{
    // The values follow RenderJob's order of members: file, output, kind, size, units per pixel,
    // select point. The kind comes from the output's name, and the three options start at their
    // defaults.
    RenderJob job{arguments.operands()[0], arguments.operands()[1], output_kind_from(arguments.operands()[1]),
        std::nullopt, CairoCanvas::default_units_per_pixel, std::nullopt};
    // Left empty, the size makes render_picture load the file an extra time to measure it.
    if (const auto size = arguments.value("size")) {
        job.size = size_from(*size, "--size");
    }
    if (const auto scale = arguments.value("scale")) {
        // A larger scale gives a smaller picture: 9600 canvas units take 640 pixels at 15 units
        // per pixel and 320 at 30.
        job.units_per_pixel = scale_from(*scale, "--scale");
    }
    if (const auto select = arguments.value("select")) {
        job.select = point_from(*select, "--select");
    }
    return job;
}

// The one place that picks how the picture is driven.
std::unique_ptr<PictureDriver> driver_for(const ParsedArguments& arguments)
{
    if (arguments.has("automation")) {
        return std::make_unique<AutomationPictureDriver>();
    }
    return std::make_unique<DirectPictureDriver>();
}

int run_render(const ParsedArguments& arguments, std::ostream&, std::ostream& err)
{
    // All option values are converted before a driver is made or a file is opened, so bad
    // arguments cost nothing and leave the output untouched.
    const RenderJob job = render_job_from(arguments);
    const std::unique_ptr<PictureDriver> driver = driver_for(arguments);
    // Checked before render_picture, which opens the output first when a size is given.
    require_readable(job.file);
    const RenderOutcome outcome = render_picture(*driver, job);
    print_lines(err, outcome.messages);
    // Without --select the outcome's flag is false as well, so the job has to be asked whether a
    // point was wanted.
    const bool missed = job.select && !outcome.selected;
    if (missed) {
        // Repeats the point as the user typed it; the value must exist, since a miss implies that
        // the option was given.
        err << "vellum: no shape at " << *arguments.value("select") << " to select\n";
    }
    // The output has been written by now in either case, as render_picture throws otherwise; 1
    // only says that something about it deserves a look.
    return outcome.messages.empty() && !missed ? 0 : 1;
}

} // namespace

// The help repeats numbers that the code holds elsewhere, such as the 4096 of PixelSize::max_side
// and the default scale, so they have to be changed together.
const Command render_command = {
    "render",
    "FILE OUT",
    "Draws a picture file into a PNG, SVG or PDF file",
    "Loads FILE and draws it into OUT, a PNG, SVG or PDF file by its extension; prints on\n"
    "stderr the messages that the load left in the error log.\n"
    "\n"
    "options:\n"
    "  --size WxH            the picture's size in pixels (default: the drawing's extent\n"
    "                        plus a margin, at most 4096 a side)\n"
    "  --scale UNITS         canvas units per pixel (default 15, twips at 96 dpi)\n"
    "  --select X,Y          draw the topmost shape at (X, Y), in canvas units, selected\n"
    "  --automation          drive the picture through the automation server, every\n"
    "                        member called by name as a script host calls it; the\n"
    "                        server is linked in, so it needs no registration\n"
    "\n"
    "exit status:\n"
    "  0  OUT is written\n"
    "  1  OUT is written, but the load left messages or --select found no shape\n"
    "  2  bad arguments, an unreadable FILE, an unwritable OUT, or a failed load\n",
    render_options,
    run_render,
};

} // namespace vellum::cli
