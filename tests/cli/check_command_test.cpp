/*
 * Runs the check command in the test process and compares its status, printed records and messages
 * exactly. The cases tie the three together: status 0 goes with no message, 1 with a load that
 * reported something and carried on, 2 with a load that failed and printed no records. The FIFO
 * test forks for each command, as a command stuck in an open could not be stopped from within its
 * own process.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"

namespace vellum::testing {
namespace {

TEST(CheckCommandTest, PrintsTheRecordsAndWhatTheLoadReported)
{
    // In the case of bad numbers, abc is no number and 1e40 overflows, so both properties are
    // reported and dropped while Y0(7) is kept, which leaves Circle(Y0(7)). Records are printed
    // with a bare LF whatever line breaks the file had.
    const struct Case {
        const char* name;
        const char* bytes;
        const char* out;
        const char* err;
        int status;
    } cases[] = {
        {"CR LF lines", "Circle(X0(10)Y0(20)Radius(5))\r\nLine(X2(50))\r\n",
            "Circle(X0(10)Y0(20)Radius(5))\nLine(X2(50))\n", "", 0},
        // The picture takes a lone LF as a line break too.
        {"LF lines", "Circle(X0(10))\nLine(X2(50))\n", "Circle(X0(10))\nLine(X2(50))\n", "", 0},
        {"no bytes", "", "", "", 0},
        {"unknown kinds", "Triangle(X0(1))\r\ncircle()\r\nEllipse(X2(30))\r\n", "Ellipse(X2(30))\n",
            "Unknown object type 'Triangle'\nUnknown object type 'circle'\n", 1},
        {"bad numbers", "Circle(X0(abc)Radius(1e40)Y0(7))\r\n", "Circle(Y0(7))\n",
            "Error 13 processing Circle property 'X0'\nType mismatch\n"
            "Error 6 processing Circle property 'Radius'\nOverflow\n",
            1},
        {"stray text", "Line()\tstray", "Line()\n", "No matching ')' in:\n    \tstray\nUnknown object type ''\n", 1},
        {"failed load", "Circle()\r\nLine()))", "",
            "vellum: Error processing text: Invalid procedure call or argument\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = written_file("picture.vlp", c.bytes);
        EXPECT_EQ(vellum_run({"check", file.string()}), (CommandResult{c.status, c.out, c.err}));
    }
}

// check, hit and render on a FIFO that nobody writes: each run in a child
// that is killed after ten seconds, so that one waiting for a writer fails
// the test instead of hanging it.
TEST(CheckCommandTest, FifoIsRefusedInOneLineWithoutWaiting)
{
    // Only the path is wanted: the file is removed again because mkfifo fails on a name that
    // exists.
    const std::filesystem::path fifo = written_file("pipe.vlp", "");
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string out = written_file("out.png", "").string();
    const std::string refusal = "vellum: Error opening file '" + fifo.string() +
                                "': Not a regular file: only plain files are read and written\n";
    const std::vector<std::vector<std::string>> commands = {
        {"check", fifo.string()},
        {"hit", fifo.string(), "1", "1"},
        {"render", fifo.string(), out},
    };
    for (const auto& words : commands) {
        SCOPED_TRACE(words[0]);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        // The child answers by exit status alone, 0 for the exact result and 1 for another.
        // Leaving through _exit keeps it from going on with the remaining tests. An alarm ends it
        // by signal, so WIFEXITED is then false in the parent.
        if (child == 0) {
            ::alarm(10);
            ::_exit(vellum_run(words) == CommandResult{2, "", refusal} ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFEXITED(status) ? "another result than one line and status 2" : "killed waiting");
    }
    // The refused commands must not have replaced or removed the FIFO either.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

} // namespace
} // namespace vellum::testing
