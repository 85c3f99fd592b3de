#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <ostream>

#include "cli/command.h"
#include "cli/text_output.h"
#include "cli/usage_error.h"
#include "tokens/error.h"

namespace vellum::cli {

namespace {

const std::array<const Command*, 3> commands = {&render_command, &check_command, &hit_command};

void print_help(std::ostream& out)
{
    out << "usage: vellum COMMAND OPERANDS... [OPTIONS]\n"
           "       vellum COMMAND --help\n"
           "\n"
           "Reads VellumServer picture files.\n"
           "\n"
           "commands:\n";
    for (const Command* command : commands) {
        out << "  " << command->name << ' ' << command->operands << "\n      " << command->summary << ".\n";
    }
    out << "\nExit status 2: bad arguments, a file that cannot be read or written, or a failed load.\n";
}

void print_help(std::ostream& out, const Command& command)
{
    out << "usage: vellum " << command.name << ' ' << command.operands << (command.options.empty() ? "" : " [OPTIONS]")
        << "\n\n"
        << command.details;
}

const Command& command_named(std::string_view name)
{
    const auto found = std::find_if(
        commands.begin(), commands.end(), [&](const Command* command) { return command->name == name; });
    if (found == commands.end()) {
        throw UsageError("unknown command '" + std::string(name) + "'; try 'vellum --help'");
    }
    return **found;
}

bool asks_for_help(std::span<const std::string> words)
{
    return std::ranges::find(words, "--help") != words.end();
}

int run_command(const Command& command, std::span<const std::string> words, std::ostream& out, std::ostream& err)
{
    if (asks_for_help(words)) {
        print_help(out, command);
        return 0;
    }
    const ParsedArguments arguments(words, command.options);
    const auto expected = static_cast<std::size_t>(std::ranges::count(command.operands, ' ') + 1);
    if (arguments.operands().size() != expected) {
        throw UsageError(std::string(command.name) + " takes " + std::string(command.operands) + "; try 'vellum "
            + std::string(command.name) + " --help'");
    }
    return command.run(arguments, out, err);
}

} // namespace

int run_command_line(std::span<const std::string> words, std::ostream& out, std::ostream& err)
{
    try {
        if (words.empty()) {
            throw UsageError("missing command; try 'vellum --help'");
        }
        if (words.front() == "--help") {
            print_help(out);
            return 0;
        }
        return run_command(command_named(words.front()), words.subspan(1), out, err);
    } catch (const UsageError& error) {
        err << "vellum: " << error.what() << '\n';
    } catch (const Error& error) {
        print_failure(err, error);
    }
    return 2;
}

} // namespace vellum::cli
