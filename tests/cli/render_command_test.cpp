/*
 * Renders small pictures through the command line and judges the results by single pixels, sizes,
 * file signatures or whole bytes. Most tests write a record file, run render in the test process
 * and read the output back, which is sound only once the status has been checked. Where the bytes
 * of two renders are compared across formats, each runs in a process of its own. The failure tests
 * also look at what is left on disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/canvas/canvas_calls.h"
#include "tests/canvas/png_image.h"
#include "tests/cli/cli_run.h"
#include "vellum/cli/render_frame.h"
#include "vellum/com/live_objects.h"

namespace vellum::testing {
namespace {

// Colours hold red in the lowest byte and blue in the third, as in the records, where 255 is red
// and 16711680 (0xFF0000) is blue. Red and green together make 0x00FFFF.
constexpr int32_t yellow = 0x00FFFF;

// A solid red box from pixel 10 to 100 with a 3-pixel black pen, below a
// solid blue circle of radius 40 about pixel (100, 100), at 15 units a pixel.
constexpr const char* box_below_circle =
    "Rectangle(X1(150)Y1(150)X2(1500)Y2(1500)DrawWidth(3)FillColor(255)FillStyle(0))\r\n"
    "Circle(X0(1500)Y0(1500)Radius(600)FillColor(16711680)FillStyle(0))\r\n";

// The options follow the two paths, so a test can add to them without knowing the rest of the
// command line.
std::vector<std::string> render_words(const std::filesystem::path& file, const std::filesystem::path& out,
    const std::vector<std::string>& options)
{
    std::vector<std::string> words = {"render", file.string(), out.string()};
    words.insert(words.end(), options.begin(), options.end());
    return words;
}

struct Probe {
    int x;
    int y;
    int32_t colour;
};

// The pixel that a pixel of box_below_circle moved 200 pixels left or up
// lands on: the frame starts a margin left of the box's pen, whose outer
// edge (1.5 pixels out from pixel 10) lies in pixel 8.
constexpr int margin_probe(int pixel) { return pixel - 8 + cli::frame_margin; }

TEST(RenderCommandTest, DrawsThePictureWithTheSelectionHighlighted)
{
    // A selected shape shows by its outline turning yellow: (10, 50) and (50, 10) lie on the box's
    // left and top edges, and (140, 100) on the circle's rim, 40 pixels right of its centre. At
    // scale 30 everything halves: the circle's centre moves to (50, 50), and (79, 59) is the last
    // pixel of the 80 by 60 frame.
    const struct Case {
        const char* name;
        std::vector<std::string> options;
        std::vector<Probe> probes;
        CommandResult expected;
    } cases[] = {
        {"nothing selected", {}, {{50, 50, red}, {100, 100, blue}, {10, 50, black}}, {0, "", ""}},
        {"the box selected below the circle", {"--select", "300,300"},
            {{50, 50, red}, {100, 100, blue}, {10, 50, yellow}, {50, 10, yellow}}, {0, "", ""}},
        {"the circle selected on top", {"--select", "1400,1400"}, {{140, 100, yellow}, {10, 50, black}}, {0, "", ""}},
        {"nothing at the select point", {"--select", "3000,3000"}, {{10, 50, black}},
            {1, "", "vellum: no shape at 3000,3000 to select\n"}},
        {"given size and scale", {"--size", "80x60", "--scale", "30"}, {{25, 25, red}, {50, 50, blue}, {79, 59, white}},
            {0, "", ""}},
    };
    const auto file = written_file("picture.vlp", box_below_circle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto png = output_path("picture.png");
        // Stops the case on a wrong result, as there may then be no image to open.
        ASSERT_EQ(vellum_run(render_words(file, png, c.options)), c.expected);
        const PngImage image(png);
        for (const Probe& probe : c.probes) {
            // A distance of up to 8 is accepted, which leaves room for slight blending at the
            // probes on an outline.
            EXPECT_LE(channel_distance(image.pixel(probe.x, probe.y), probe.colour), 8)
                << "at (" << probe.x << ", " << probe.y << ") " << std::hex << image.pixel(probe.x, probe.y);
        }
    }
}

TEST(RenderCommandTest, DefaultSizeIsTheDrawingWithAMargin)
{
    const auto file = written_file("picture.vlp", box_below_circle);
    const auto png = output_path("picture.png");
    ASSERT_EQ(vellum_run({"render", file.string(), png.string()}).status, 0);
    const PngImage image(png);
    // The circle's rim reaches to pixel 140 each way.
    EXPECT_NEAR(image.width(), 141 + cli::frame_margin, 1);
    // Pixels 0 to 140 are 141 in number, and one pixel either way is left for the rounding of the
    // rim's outer edge.
    EXPECT_NEAR(image.height(), 141 + cli::frame_margin, 1);
    // The last corner lies in the margin, so nothing may be drawn there.
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), white);
}

TEST(RenderCommandTest, DefaultSizeShowsWhatLiesLeftOfAndAboveTheOrigin)
{
    // The box and circle of box_below_circle, 3000 units (200 pixels) left
    // and up: wholly at negative coordinates, or across the origin.
    const struct Case {
        const char* name;
        const char* records;
        // Worked for x: pixel 50 of the box, moved 200 left, lies 42 pixels right of pixel 8,
        // where the pen starts, so it lands at 42 plus the margin. The second case is moved only
        // sideways, so its y stays 50.
        Probe inside_box;
        Probe inside_circle;
    } cases[] = {
        {"wholly at negative coordinates",
            "Rectangle(X1(-2850)Y1(-2850)X2(-1500)Y2(-1500)DrawWidth(3)FillColor(255)FillStyle(0))\r\n"
            "Circle(X0(-1500)Y0(-1500)Radius(600)FillColor(16711680)FillStyle(0))\r\n",
            {margin_probe(50), margin_probe(50), red}, {margin_probe(100), margin_probe(100), blue}},
        {"across the origin on the left only",
            "Rectangle(X1(-2850)Y1(150)X2(-1500)Y2(1500)DrawWidth(3)FillColor(255)FillStyle(0))\r\n"
            "Circle(X0(-1500)Y0(1500)Radius(600)FillColor(16711680)FillStyle(0))\r\n",
            {margin_probe(50), 50, red}, {margin_probe(100), 100, blue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = written_file("picture.vlp", c.records);
        const auto png = output_path("picture.png");
        ASSERT_EQ(vellum_run({"render", file.string(), png.string()}).status, 0);
        // The expected width is the moved 141, which is 133 plus the left margin, and then the
        // right margin. The height is not compared, as only the sideways move is common to both
        // cases.
        const PngImage image(png);
        // The box's pen reaches pixel 9 of the 200 shifted; the circle's rim reaches 140.
        EXPECT_NEAR(image.width(), margin_probe(141) + cli::frame_margin, 1);
        EXPECT_EQ(image.pixel(0, 0), white);
        EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), white);
        for (const Probe& probe : {c.inside_box, c.inside_circle}) {
            EXPECT_LE(channel_distance(image.pixel(probe.x, probe.y), probe.colour), 8)
                << "at (" << probe.x << ", " << probe.y << ") " << std::hex << image.pixel(probe.x, probe.y);
        }
    }
}

TEST(RenderCommandTest, LoadMessagesArePrintedOnce)
{
    // The picture is loaded once to measure it and once to draw it.
    const auto file = written_file("picture.vlp", std::string("Triangle()\r\n") + box_below_circle);
    const auto png = output_path("picture.png");
    EXPECT_EQ(vellum_run({"render", file.string(), png.string()}),
        (CommandResult{1, "", "Unknown object type 'Triangle'\n"}));
    // The unknown record costs status 1 and a message, but the shapes after it are still drawn.
    EXPECT_EQ(PngImage(png).pixel(50, 50), red);
}

TEST(RenderCommandTest, FailedRenderLeavesTheOutputAsItWas)
{
    namespace fs = std::filesystem;
    // The stray brackets make the load fail outright, not merely report, so no picture can be
    // drawn.
    const auto file = written_file("picture.vlp", "Circle()\r\nLine()))");
    const auto png = output_path("picture.png");
    const auto link = output_path("link.png");
    const auto earlier = written_file("earlier", "earlier");
    // Restores the same earlier output each time, whatever the run before did to it.
    const auto copy_earlier = [&] { fs::copy_file(earlier, png, fs::copy_options::overwrite_existing); };
    const struct Case {
        const char* name;
        // Puts the output into its starting state, and runs again for each set of options.
        std::function<void()> make;
        fs::path out;
    } cases[] = {
        {"no output yet", [&] { fs::remove(png); }, png},
        {"an earlier output", copy_earlier, png},
        {"a link to an earlier output",
            [&] {
                copy_earlier();
                fs::create_symlink(png, link);
            },
            link},
    };
    // Given a size, the output is opened before the file is loaded.
    for (const Case& c : cases) {
        for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--size", "20x20"}}) {
            SCOPED_TRACE(::testing::Message() << c.name << " " << ::testing::PrintToString(options));
            // A link left by an earlier pass would make create_symlink fail.
            fs::remove(link);
            c.make();
            // Noted after make has run, as the cases differ in whether an output is there to be
            // kept.
            const bool existed = fs::exists(png);
            EXPECT_EQ(vellum_run(render_words(file, c.out, options)),
                (CommandResult{2, "", "vellum: Error processing text: Invalid procedure call or argument\n"}));
            EXPECT_EQ(fs::exists(png), existed);
            if (existed) {
                EXPECT_EQ(contents_of(png), "earlier");
            }
            // Holds in both directions: a link given as the output is still a link, and the other
            // cases have not made one.
            EXPECT_EQ(fs::is_symlink(link), c.out == link);
        }
    }
}

TEST(RenderCommandTest, OutputIsWrittenThroughLinks)
{
    namespace fs = std::filesystem;
    const auto file = written_file("picture.vlp", box_below_circle);
    const auto target = output_path("target.png");
    const auto link = output_path("link.png");
    // Both kinds of link must lead to the same end: the image in the target and the link still in
    // place.
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a dangling link" : "a link to an earlier output");
        fs::remove(link);
        // Removed along with the link so that the dangling case really has no target.
        fs::remove(target);
        if (!dangling) {
            fs::copy_file(written_file("earlier", "earlier"), target);
        }
        fs::create_symlink(target, link);
        ASSERT_EQ(vellum_run(render_words(file, link, {})), (CommandResult{0, "", ""}));
        EXPECT_TRUE(fs::is_symlink(link));
        // Read from the target's own path, which shows that the data went through the link.
        EXPECT_EQ(PngImage(target).pixel(50, 50), red);
    }
}

TEST(RenderCommandTest, OutputThatCannotBeWrittenIsRefusedInOneLine)
{
    const auto file = written_file("picture.vlp", box_below_circle);
    // Its name ends in .png, so the extension is one that render accepts and being a folder is
    // what is left to refuse.
    const auto folder = output_path("folder.png");
    std::filesystem::create_directories(folder);
    // The folder on the way is never created, so the file in it cannot be either.
    const auto missing = output_path("missing") / "picture.png";
    const struct Case {
        std::filesystem::path out;
        const char* reason;
    } cases[] = {{missing, "No such file or directory"}, {folder, "Is a directory"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(vellum_run(render_words(file, c.out, {})),
            (CommandResult{2, "", "vellum: cannot write '" + c.out.string() + "': " + c.reason + "\n"}));
    }
    // A refused render must leave no partial file inside the folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(RenderCommandTest, WritesTheFormatThatTheExtensionNames)
{
    // The upper-case SVG shows that the extension is matched without regard to case. In the PNG
    // signature the hexadecimal escape ends at P, which is no hexadecimal digit.
    const struct Case {
        const char* name;
        const char* signature;
    } cases[] = {{"picture.png", "\x89PNG"}, {"picture.SVG", "<?xml"}, {"picture.pdf", "%PDF-"}};
    const auto file = written_file("picture.vlp", box_below_circle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = output_path(c.name);
        ASSERT_EQ(vellum_run({"render", file.string(), out.string()}).status, 0);
        // A search backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(contents_of(out).rfind(c.signature, 0), 0u);
    }
}

TEST(RenderCommandTest, SvgOfTheSamplerLooksLikeItsPng)
{
    // The shell's command -v fails when the program is not on the path, which stops the test with
    // a hint before anything is rendered.
    ASSERT_EQ(std::system("command -v rsvg-convert > /dev/null 2>&1"), 0)
        << "rsvg-convert is not installed (scripts/install-deps.sh installs it)";
    const std::string sampler = EXAMPLES_FOLDER "/sampler.vlp";
    const auto png = output_path("sampler.png");
    const auto svg = output_path("sampler.svg");
    const auto svg_rendered = output_path("sampler-svg.png");
    ASSERT_EQ(vellum_run({"render", sampler, png.string(), "--select", "5200,2000"}).status, 0);
    ASSERT_EQ(vellum_run({"render", sampler, svg.string(), "--select", "5200,2000"}).status, 0);
    const PngImage from_png(png);
    // The SVG is drawn at exactly the PNG's width and height, so that the two images can be
    // compared pixel by pixel.
    const std::string command = "rsvg-convert -w " + std::to_string(from_png.width()) + " -h " +
                                std::to_string(from_png.height()) + " -o '" + svg_rendered.string() + "' '" +
                                svg.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Antialiasing may differ at edges; a missing or misplaced shape costs far more.
    EXPECT_LT(mean_difference(from_png, PngImage(svg_rendered)), 1.0);
}

TEST(RenderCommandTest, AutomationWritesTheSameBytesAsTheDirectRender)
{
    const std::string sampler = EXAMPLES_FOLDER "/sampler.vlp";
    const std::string with_messages =
        written_file("messages.vlp", std::string("Triangle()\r\n") + box_below_circle).string();
    // The status is stated for each case, so two runs that fail alike do not count as agreement.
    const struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> options;
        int status;
    } cases[] = {
        {"the sampler", sampler, {}, 0},
        {"the sampler with a shape selected", sampler, {"--select", "5200,2000"}, 0},
        {"load messages and nothing at the select point", with_messages, {"--select", "3000,3000"}, 1},
    };
    for (const Case& c : cases) {
        for (const char* extension : {".png", ".svg"}) {
            SCOPED_TRACE(std::string(c.name) + extension);
            const auto direct_out = output_path(std::string("direct") + extension);
            const auto automation_out = output_path(std::string("automation") + extension);
            // The added option is the only difference between the two command lines apart from the
            // output's name.
            std::vector<std::string> automation_options = c.options;
            automation_options.push_back("--automation");
            // Separate processes: Cairo numbers its SVG surfaces process-wide.
            const CommandResult direct = process_run(VELLUM_COMMAND, render_words(c.file, direct_out, c.options));
            EXPECT_EQ(direct.status, c.status);
            // Compares status, output and error text together with the direct run's.
            EXPECT_EQ(process_run(VELLUM_COMMAND, render_words(c.file, automation_out, automation_options)), direct);
            // Two empty files would be equal too, so an empty one is ruled out first.
            EXPECT_FALSE(contents_of(direct_out).empty());
            // Compared inside EXPECT_TRUE so that a failure prints the short message and not the
            // files' bytes.
            EXPECT_TRUE(contents_of(automation_out) == contents_of(direct_out)) << "the files differ";
        }
    }
}

TEST(RenderCommandTest, AutomationFailsAndSucceedsAsTheDirectRenderAndLeavesNoObject)
{
    // Only a name: nothing creates this file.
    const auto missing = output_path("missing.vlp");
    // The record files are all written while this table is built, before the first case runs.
    // Cases that share a tag share one file and therefore need the same contents.
    const struct Case {
        const char* name;
        std::filesystem::path file;
        std::vector<std::string> options;
        CommandResult expected;
    } cases[] = {
        {"a missing file", missing, {},
            {2, "", "vellum: cannot read '" + missing.string() + "': No such file or directory\n"}},
        {"a failed load", written_file("bad.vlp", "Circle()\r\nLine()))"), {},
            {2, "", "vellum: Error processing text: Invalid procedure call or argument\n"}},
        // Given a size, the output exists before the load fails, and is removed.
        {"a failed load into a sized output", written_file("bad.vlp", "Circle()\r\nLine()))"), {"--size", "20x20"},
            {2, "", "vellum: Error processing text: Invalid procedure call or argument\n"}},
        {"a shape selected", written_file("picture.vlp", box_below_circle), {"--select", "300,300"}, {0, "", ""}},
        {"coordinates that are no finite numbers",
            written_file("unbounded.vlp",
                "Circle(X0(NaN)Radius(50))\r\nLine(X1(Infinity)Y2(-Infinity))\r\n"
                "Rectangle(X1(-Infinity)Y1(NaN)FillStyle(0))\r\nEllipse(X1(NaN))\r\nCircle(Radius(3E+38))\r\n" +
                    std::string(box_below_circle)),
            {"--select", "300,300"}, {0, "", ""}},
        {"an ellipse that reaches infinity", written_file("infinite.vlp", "Ellipse(X2(Infinity)Y2(Infinity))\r\n"), {},
            {2, "", "vellum: Overflow\n"}},
        {"a select point beyond the singles", written_file("picture.vlp", box_below_circle),
            {"--select", "3.4e38,3.4e38"}, {2, "", "vellum: Overflow\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto direct_out = output_path("direct.png");
        const auto automation_out = output_path("automation.png");
        std::vector<std::string> automation_options = c.options;
        automation_options.push_back("--automation");
        EXPECT_EQ(vellum_run(render_words(c.file, direct_out, c.options)), c.expected);
        // Taken after the direct render, so the difference covers the automation run alone. That
        // run stays in this process, as the count of another could not be read from here.
        const int64_t live_before = com::live_object_count();
        EXPECT_EQ(vellum_run(render_words(c.file, automation_out, automation_options)), c.expected);
        EXPECT_EQ(com::live_object_count(), live_before) << "every object the render made is gone";
        // The output may exist after success only; statuses 1 and 2 are not told apart here, and
        // the table holds just 0 and 2.
        EXPECT_EQ(std::filesystem::exists(automation_out), c.expected.status == 0);
        EXPECT_TRUE(contents_of(automation_out) == contents_of(direct_out)) << "the files differ";
        // Both outputs are removed so that a leftover cannot pass for the next case's output.
        std::filesystem::remove(direct_out);
        std::filesystem::remove(automation_out);
    }
}

} // namespace
} // namespace vellum::testing
