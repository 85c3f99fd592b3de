/*
 * Runs vellum check in this process on small pictures and compares status, stdout and stderr as
 * one value. The table goes from input that loads whole, with status 0, through input that loads
 * with messages, with status 1, to a load that fails, which gives status 2 and prints no records,
 * not even the good one before the fault.
 */
#include <gtest/gtest.h>

#include "tests/cli/cli_run.h"

namespace vellum::testing {
namespace {

TEST(CheckCommandTest, PrintsTheRecordsAndWhatTheLoadReported)
{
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
        // Each case writes the same scratch name, so its picture replaces the one before. The
        // bytes come from a C string and end at the first zero byte.
        const auto file = written_file("picture.vlp", c.bytes);
        EXPECT_EQ(vellum_run({"check", file.string()}), (CommandResult{c.status, c.out, c.err}));
    }
}

} // namespace
} // namespace vellum::testing
