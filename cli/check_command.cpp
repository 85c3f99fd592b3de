// vellum check FILE: the records a picture file loads as, and what loading it reported.

#include <filesystem>
#include <ostream>

#include "vellum/cli/command.h"
#include "vellum/cli/picture_loading.h"
#include "vellum/cli/text_output.h"

namespace vellum::cli {

namespace {

// Records go to out and messages to err, so the records can be piped on alone. Status 2 is not
// returned here: run_command_line gives it for a thrown error.
int run_check(const ParsedArguments& arguments, std::ostream& out, std::ostream& err)
{
    // FILE is a single name without brackets, so run_command has let exactly one operand through
    // and index 0 exists.
    const std::filesystem::path file = arguments.operands()[0];
    require_readable(file);
    vl_Picture picture;
    const std::u16string messages = load_picture(picture, file);
    for (const auto& shape : picture.shapes()) {
        print_lines(out, shape->Serialization());
    }
    print_lines(err, messages);
    return messages.empty() ? 0 : 1;
}

} // namespace

// The empty braces are the options: check has none, so its usage line shows no [OPTIONS].
const Command check_command = {
    "check",
    "FILE",
    "Prints the records that a picture file loads as, and what the load reported",
    "Loads FILE and prints the record of each shape on stdout, bottom first, one a line,\n"
    "and on stderr the messages that the load left in the error log.\n"
    "\n"
    "exit status:\n"
    "  0  the file loaded without messages\n"
    "  1  the file loaded, but with messages (unknown kinds, bad numbers, stray text)\n"
    "  2  bad arguments, an unreadable file, or a failed load\n",
    {},
    run_check,
};

} // namespace vellum::cli
