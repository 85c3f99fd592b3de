#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace vellum::cli {

// Runs the vellum command on its words (without the program name), writing
// on out and err, and returns the exit status: 2 with one line
// "vellum: ..." on err for bad arguments or files it cannot read or write,
// 2 with the raised error's description when a load fails.
int run_command_line(std::span<const std::string> words, std::ostream& out, std::ostream& err);

} // namespace vellum::cli
