/*
 * Runs commands for the tests in two ways and returns status, output and error text in one form.
 * In the test's own process the streams are string streams; as a separate process the shell sends
 * them to two scratch files, which are read back once the program has ended.
 */
#include "tests/cli/cli_run.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <sys/wait.h>

#include "tests/canvas/canvas_calls.h"
#include "vellum/cli/command_line.h"

namespace vellum::testing {

namespace {

// Makes one shell word of any text: a single quote closes the quoting, is escaped and reopens it,
// so it's becomes 'it'\''s'.
std::string quoted(const std::string& word)
{
    std::string text = "'";
    for (const char c : word) {
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return text + "'";
}

} // namespace

void PrintTo(const CommandResult& result, std::ostream* out)
{
    *out << "status " << result.status << ", out \"" << result.out << "\", err \"" << result.err << '"';
}

CommandResult vellum_run(const std::vector<std::string>& words)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::run_command_line(words, out, err);
    return {status, out.str(), err.str()};
}

CommandResult process_run(const std::string& program, const std::vector<std::string>& words)
{
    const auto out = output_path("stdout");
    const auto err = output_path("stderr");
    std::string command = quoted(program);
    for (const std::string& word : words) {
        command += ' ' + quoted(word);
    }
    command += " > " + quoted(out.string()) + " 2> " + quoted(err.string());
    const int status = std::system(command.c_str());
    // A program ended by a signal has no exit status and is given as -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents_of(out), contents_of(err)};
}

std::filesystem::path written_file(const std::string& tag, std::string_view bytes)
{
    const auto path = output_path(tag);
    // Opening truncates, so a tag used twice in a test replaces the earlier file. The temporary
    // stream closes at the end of the statement, before the path is returned. Binary mode keeps CR
    // LF as given.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace vellum::testing
