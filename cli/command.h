#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

#include "vellum/cli/parsed_arguments.h"

namespace vellum::cli {

// One subcommand of the vellum command: what its help shows and how it runs.
struct Command {
    std::string_view name;
    // The operands, by their names in the help, separated by spaces, those
    // that may be left out in brackets; the command line checks their count.
    std::string_view operands;
    // What it does, on its line of the command's --help.
    std::string_view summary;
    // The subcommand's --help below its usage line: what it does, its
    // options and its exit statuses.
    std::string_view details;
    std::span<const OptionRule> options;
    // Runs with the operands checked; returns the exit status. Throws
    // UsageError or the library's Error for the command line to report.
    int (*run)(const ParsedArguments& arguments, std::ostream& out, std::ostream& err);
};

extern const Command check_command;
extern const Command hit_command;
extern const Command register_command;
extern const Command render_command;
extern const Command unregister_command;

} // namespace vellum::cli
