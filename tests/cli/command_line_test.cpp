/*
 * Checks what the command line does before and around the real work: it refuses bad words,
 * numbers, options and files, prints help, and answers the same as a built program as it does when
 * called in this process. A refusal is one line on stderr with status 2 and nothing on stdout;
 * help goes to stdout with status 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/canvas/canvas_calls.h"
#include "tests/cli/cli_run.h"

namespace vellum::testing {
namespace {

TEST(CommandLineTest, BadArgumentsAndFilesGiveOneLineAndStatus2)
{
    // A picture that loads, so that the cases with bad words fail on the words and not on the
    // file.
    const std::string file = written_file("picture.vlp", "Circle()\r\n").string();
    const std::string png = output_path("picture.png").string();
    // Only named, not written: the cases that use it depend on there being no such file.
    const std::string missing = output_path("missing.vlp").string();
    // Options are given both as two words and with an equals sign. The two forms count as one
    // option, so --scale 2 followed by --scale=3 is refused as given twice.
    const struct Case {
        std::vector<std::string> words;
        std::string message;
    } cases[] = {
        {{}, "missing command; try 'vellum --help'"},
        {{"draw", file}, "unknown command 'draw'; try 'vellum --help'"},
        {{"check"}, "check takes FILE; try 'vellum check --help'"},
        {{"hit", file, "1"}, "hit takes FILE X Y; try 'vellum hit --help'"},
        {{"render", file, png, "extra"}, "render takes FILE OUT; try 'vellum render --help'"},
        {{"hit", file, "x1", "1"}, "X must be a number, not 'x1'"},
        {{"hit", file, "1", "nan"}, "Y must be a number, not 'nan'"},
        {{"check", file, "--size", "10x10"}, "unknown option '--size'"},
        {{"render", file, png, "--colour"}, "unknown option '--colour'"},
        {{"render", file, png, "--size"}, "option '--size' needs a value"},
        {{"render", file, png, "--automation=yes"}, "option '--automation' takes no value"},
        {{"render", file, png, "--scale", "2", "--scale=3"}, "option '--scale' is given twice"},
        {{"render", file, png, "--size", "0x10"}, "--size must be WxH in whole pixels from 1 to 4096, not '0x10'"},
        {{"render", file, png, "--size=5000x10"}, "--size must be WxH in whole pixels from 1 to 4096, not '5000x10'"},
        {{"render", file, png, "--scale", "-1"},
            "--scale must be a number of canvas units per pixel above 0, not '-1'"},
        {{"render", file, png, "--select", "10"}, "--select must be X,Y in canvas units, not '10'"},
        {{"render", file, "picture.bmp"}, "OUT must end in .png, .svg or .pdf, not 'picture.bmp'"},
        {{"check", missing}, "cannot read '" + missing + "': No such file or directory"},
        {{"hit", EXAMPLES_FOLDER, "1", "1"}, "cannot read '" EXAMPLES_FOLDER "': Is a directory"},
        {{"render", missing, png}, "cannot read '" + missing + "': No such file or directory"},
        {{"render", file, png + ".missing/picture.png"},
            "cannot write '" + png + ".missing/picture.png': No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        // The prefix and the line end are added here, so the table holds just the message.
        // Comparing the whole stderr text also catches a second line.
        EXPECT_EQ(vellum_run(c.words), (CommandResult{2, "", "vellum: " + c.message + "\n"}));
    }
}

// Help wins over other faults in the same words: hit 1 --help --bad has too few operands and an
// unknown option, yet it prints the usage with status 0.
TEST(CommandLineTest, HelpGoesToStdout)
{
    const struct Case {
        std::vector<std::string> words;
        std::string first_line;
    } cases[] = {
        {{"--help"}, "usage: vellum COMMAND OPERANDS... [OPTIONS]"},
        {{"render", "--help"}, "usage: vellum render FILE OUT [OPTIONS]"},
        {{"check", "--help"}, "usage: vellum check FILE"},
        {{"hit", "1", "--help", "--bad"}, "usage: vellum hit FILE X Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        const CommandResult result = vellum_run(c.words);
        EXPECT_EQ(result.status, 0);
        // Only the usage line is compared, so the rest of the help can change freely. Without a
        // line end find gives npos and substr takes the whole text.
        EXPECT_EQ(result.out.substr(0, result.out.find('\n')), c.first_line);
        EXPECT_EQ(result.err, "");
    }
}

// No expected text is given, since the two ways of running need only agree. The lists take in a
// load message from the Triangle record, an operand that starts with a minus sign, a render that
// writes a file and an input that is not there.
TEST(CommandLineTest, TheBuiltCommandAnswersAsTheLibraryDoes)
{
    const std::string file = written_file("picture.vlp", "Triangle()Circle(Radius(300))\r\n").string();
    const std::vector<std::string> word_lists[] = {
        {"check", file},
        {"hit", file, "0", "0"},
        {"hit", file, "0", "-400"},
        {"render", file, output_path("picture.png").string(), "--automation"},
        {"check", output_path("missing.vlp").string()},
    };
    for (const auto& words : word_lists) {
        SCOPED_TRACE(::testing::PrintToString(words));
        // Both runs of the render list write the same picture.png; the status and the two streams
        // are compared, not the image.
        EXPECT_EQ(process_run(VELLUM_COMMAND, words), vellum_run(words));
    }
}

} // namespace
} // namespace vellum::testing
