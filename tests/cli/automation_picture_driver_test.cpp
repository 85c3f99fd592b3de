// The automation driver against the direct one: the same drawing calls,
// messages, selections and failures, and no object left alive.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "tests/cli/cli_run.h"
#include "tests/support/recording_canvas.h"
#include "vellum/cli/argument_values.h"
#include "vellum/cli/automation_picture_driver.h"
#include "vellum/cli/direct_picture_driver.h"
#include "vellum/com/live_objects.h"
#include "vellum/tokens/error.h"
#include "vellum/tokens/error_codes.h"

namespace vellum::testing {
namespace {

// A box below a circle that overlaps it, and a record kind no picture knows.
constexpr const char* box_below_circle =
    "Rectangle(X1(150)Y1(150)X2(1500)Y2(1500)DrawWidth(3)FillColor(255)FillStyle(0))\r\n"
    "Triangle()\r\n"
    "Circle(X0(1500)Y0(1500)Radius(600)FillColor(16711680)FillStyle(0))\r\n";

// What one driver run leaves behind for comparison. selected stays false when no point is given,
// so that case needs no separate flag.
struct Drawn {
    std::u16string messages;
    bool selected = false;
    std::vector<std::string> calls;
};

// Takes either driver through the shared interface and runs the same three steps on a new canvas.
// The selection comes before the redraw, so the recorded calls show which shape was selected,
// which the flag alone does not.
Drawn drawn(cli::PictureDriver& driver, const std::filesystem::path& file, std::optional<cli::CanvasPoint> select)
{
    const auto canvas = std::make_shared<RecordingCanvas>();
    Drawn result{driver.load(file, canvas), false, {}};
    if (select) {
        result.selected = driver.select_at(select->X, select->Y);
    }
    driver.redraw();
    result.calls = canvas->calls;
    return result;
}

TEST(AutomationPictureDriverTest, DrawsSelectsAndReportsAsTheDirectDriver)
{
    // The box spans 150 to 1500 and the circle has radius 600 about (1500, 1500). The point (300,
    // 300) is about 1697 from that centre, so only the box holds it; (1400, 1400) lies in both
    // shapes.
    const struct Case {
        const char* name;
        std::optional<cli::CanvasPoint> select;
        bool selected;
    } cases[] = {
        {"nothing selected", std::nullopt, false},
        {"the box selected below the circle", cli::CanvasPoint{300, 300}, true},
        {"the circle selected on top", cli::CanvasPoint{1400, 1400}, true},
        {"nothing at the point", cli::CanvasPoint{3000, 3000}, false},
    };
    const auto file = written_file("picture.vlp", box_below_circle);
    // Taken before either driver exists, and compared as a difference, so objects alive elsewhere
    // in the process do not matter.
    const int64_t live_before = com::live_object_count();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This driver is still alive at the last check of each pass, which therefore also expects
        // it to add nothing to the count.
        cli::DirectPictureDriver direct;
        const Drawn expected = drawn(direct, file, c.select);
        {
            cli::AutomationPictureDriver automation;
            const Drawn actual = drawn(automation, file, c.select);
            EXPECT_GT(com::live_object_count(), live_before) << "the picture is an automation object";
            // The literal text keeps the comparison between drivers from passing when both report
            // the same wrong message.
            EXPECT_EQ(actual.messages, u"Unknown object type 'Triangle'");
            EXPECT_EQ(actual.messages, expected.messages);
            EXPECT_EQ(actual.selected, c.selected);
            EXPECT_EQ(actual.selected, expected.selected);
            EXPECT_EQ(actual.calls, expected.calls);
        }
        EXPECT_EQ(com::live_object_count(), live_before) << "every object is gone with the driver";
    }
}

TEST(AutomationPictureDriverTest, FailuresArriveAsTheDirectDriversErrors)
{
    const struct Case {
        const char* name;
        const char* contents;
        std::optional<size_t> canvas_fails_at;
        // A signed 32-bit value: 0x800A0000 plus the canvas's number exceeds the int32_t range
        // before the cast and comes out negative.
        int32_t number;
        std::u16string source;
    } cases[] = {
        {"a failed load raises the log", "Circle()\r\nLine()))", std::nullopt, errors::raised_log,
            u"vl_Picture.DataLoad"},
        // The canvas's own number travels as an automation result.
        {"the canvas refuses to draw", box_below_circle, 1,
            static_cast<int32_t>(0x800A0000 + RecordingCanvas::failure_number), u"RecordingCanvas"},
    };
    const int64_t live_before = com::live_object_count();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = written_file("picture.vlp", c.contents);
        // Returns a copy of the error, which outlives the canvas and the exception, or nothing
        // when both steps succeed. An exception of another type passes through and fails the test.
        const auto failure = [&](cli::PictureDriver& driver) -> std::optional<Error> {
            const auto canvas = std::make_shared<RecordingCanvas>();
            canvas->fail_at = c.canvas_fails_at;
            try {
                driver.load(file, canvas);
                driver.redraw();
            } catch (const Error& error) {
                return error;
            }
            return std::nullopt;
        };
        cli::DirectPictureDriver direct;
        const std::optional<Error> expected = failure(direct);
        // Declared outside the block so that the error can be examined after the driver that
        // raised it is gone.
        std::optional<Error> actual;
        {
            cli::AutomationPictureDriver automation;
            actual = failure(automation);
        }
        // Stops here if either driver raised nothing, as the lines below dereference both.
        ASSERT_TRUE(expected && actual);
        EXPECT_EQ(actual->description(), expected->description());
        EXPECT_EQ(actual->number(), c.number);
        EXPECT_EQ(actual->source(), c.source);
        EXPECT_EQ(com::live_object_count(), live_before);
    }
}

} // namespace
} // namespace vellum::testing
