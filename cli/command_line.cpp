/*
 * Takes the first word as the name of a Command in the table, parses the rest against its options,
 * checks the operand count and calls its run function. Requests for help or the version are
 * answered on the way without running a command. A UsageError or Error thrown below
 * run_command_line ends there as a message on err and status 2.
 */
#include "vellum/cli/command_line.h"

#include <algorithm>
#include <array>
#include <ostream>

#include "vellum/cli/command.h"
#include "vellum/cli/text_output.h"
#include "vellum/cli/usage_error.h"
#include "vellum/tokens/error.h"

namespace vellum::cli {

namespace {

// The general help lists the commands in this order. A new one can be reached only once it is
// added here and the array's size raised.
const std::array<const Command*, 5> commands = {&render_command, &check_command, &hit_command, &register_command,
    &unregister_command};

void print_help(std::ostream& out)
{
    out << "usage: vellum COMMAND OPERANDS... [OPTIONS]\n"
           "       vellum COMMAND --help\n"
           "\n"
           "       vellum --version\n"
           "\n"
           "Reads VellumServer picture files and registers the automation server.\n"
           "\n"
           "commands:\n";
    for (const Command* command : commands) {
        out << "  " << command->name << ' ' << command->operands << "\n      " << command->summary << ".\n";
    }
    out << "\nExit status 2: bad arguments, a file that cannot be read or written, a failed load\n"
           "or a failed registration.\n";
}

void print_help(std::ostream& out, const Command& command)
{
    out << "usage: vellum " << command.name << ' ' << command.operands << (command.options.empty() ? "" : " [OPTIONS]")
        << "\n\n"
        << command.details;
}

// The name must match whole and in case. The reference stays valid because the table points to
// objects that live as long as the program.
const Command& command_named(std::string_view name)
{
    const auto found =
        std::find_if(commands.begin(), commands.end(), [&](const Command* command) { return command->name == name; });
    if (found == commands.end()) {
        throw UsageError("unknown command '" + std::string(name) + "'; try 'vellum --help'");
    }
    return **found;
}

bool asks_for_help(std::span<const std::string> words) { return std::ranges::find(words, "--help") != words.end(); }

// Whether count operands suit the command's, whose names in brackets may be left out.
bool takes_operands(const Command& command, std::size_t count)
{
    // Names are counted by the spaces between them, so they must be parted by single spaces. "FILE
    // [OUT]" has 2 names, 1 of them optional, and so takes 1 or 2 operands.
    const auto names = static_cast<std::size_t>(std::ranges::count(command.operands, ' ') + 1);
    const auto optional = static_cast<std::size_t>(std::ranges::count(command.operands, '['));
    return count <= names && count + optional >= names;
}

int run_command(const Command& command, std::span<const std::string> words, std::ostream& out, std::ostream& err)
{
    // Looked for before parsing and at any position, so help works without the operands and beside
    // words that the parser might refuse.
    if (asks_for_help(words)) {
        print_help(out, command);
        return 0;
    }
    const ParsedArguments arguments(words, command.options);
    if (!takes_operands(command, arguments.operands().size())) {
        throw UsageError(std::string(command.name) + " takes " + std::string(command.operands) + "; try 'vellum " +
                         std::string(command.name) + " --help'");
    }
    return command.run(arguments, out, err);
}

} // namespace

int run_command_line(std::span<const std::string> words, std::ostream& out, std::ostream& err)
{
    try {
        // Must come first: front() and subspan(1) below need at least one word.
        if (words.empty()) {
            throw UsageError("missing command; try 'vellum --help'");
        }
        if (words.front() == "--help") {
            print_help(out);
            return 0;
        }
        if (words.front() == "--version") {
            out << "vellum (VellumServer) " VELLUM_VERSION "\n";
            return 0;
        }
        return run_command(command_named(words.front()), words.subspan(1), out, err);
    } catch (const UsageError& error) {
        err << "vellum: " << error.what() << '\n';
    } catch (const Error& error) {
        print_failure(err, error);
    }
    // Reached only after a caught error; otherwise the command's own status has been returned
    // unchanged.
    return 2;
}

} // namespace vellum::cli
