// vellum hit FILE X Y: the topmost shape at a point.

#include <filesystem>
#include <ostream>

#include "vellum/cli/argument_values.h"
#include "vellum/cli/command.h"
#include "vellum/cli/picture_loading.h"
#include "vellum/cli/text_output.h"

namespace vellum::cli {

namespace {

// Takes its three operands by position, so they must be there when it runs; the numbers are
// converted before the file is touched, so a bad X or Y is reported without loading anything.
int run_hit(const ParsedArguments& arguments, std::ostream& out, std::ostream& err)
{
    const std::filesystem::path file = arguments.operands()[0];
    const float x = coordinate_from(arguments.operands()[1], "X");
    const float y = coordinate_from(arguments.operands()[2], "Y");
    require_readable(file);
    vl_Picture picture;
    // The load's messages go to the error stream, which leaves the output stream with nothing but
    // the record, and unlike in render they don't change the exit status.
    print_lines(err, load_picture(picture, file));
    const auto shape = picture.ObjectAt(x, y);
    // A miss prints nothing, so the status is what tells a script that the point is empty.
    if (!shape) {
        return 1;
    }
    print_lines(out, shape->Serialization());
    return 0;
}

} // namespace

const Command hit_command = {
    "hit",
    "FILE X Y",
    "Prints the record of the topmost shape at a point",
    "Loads FILE and prints the record of the topmost shape at the point (X, Y), in canvas\n"
    "units, or nothing; prints on stderr the messages that the load left in the error log.\n"
    "\n"
    "exit status:\n"
    "  0  a shape is at the point\n"
    "  1  no shape is at the point\n"
    "  2  bad arguments, an unreadable file, or a failed load\n",
    {},
    run_hit,
};

} // namespace vellum::cli
