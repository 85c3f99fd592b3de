// The drawing prologue and the drawing call of every kind, as the canvas
// sees them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/recording_canvas.h"
#include "vellum/shapes/circle.h"
#include "vellum/shapes/ellipse.h"
#include "vellum/shapes/line.h"
#include "vellum/shapes/rectangle.h"
#include "vellum/tokens/error.h"

namespace vellum::testing {
namespace {

using Calls = std::vector<std::string>;

// One row for each kind of shape, so that a test can loop over them. make returns a new shape on
// each call, which keeps field changes from leaking between loop rounds.
struct Kind {
    const char* name;
    std::function<std::shared_ptr<vl_Shape>()> make;
    // The call after the prologue for a new shape whose pen colour is red.
    Calls drawing;
};

// The coordinates are those of a new shape: 0 to 120 for the line and the rectangle, and for the
// ellipse the centre and radius of that box, 60 each. "ForeColor?" is the pen colour being read
// back from the canvas, which is where the i32 255 in the next call comes from.
const Kind kinds[] = {
    {"Circle", [] { return std::make_shared<vl_Circle>(); },
        {"ForeColor?", "Circle(i16 2, f32 0, f32 0, f32 120, i32 255, i16 0, i16 0, i16 0)"}},
    {"Line", [] { return std::make_shared<vl_Line>(); },
        {"ForeColor?", "Line(i16 6, f32 0, f32 0, f32 120, f32 120, i32 255)"}},
    {"Rectangle", [] { return std::make_shared<vl_Rectangle>(); },
        {"ForeColor?", "Line(i16 22, f32 0, f32 0, f32 120, f32 120, i32 255)"}},
    // The ellipse reads no colour: the canvas's fore colour applies.
    {"Ellipse", [] { return std::make_shared<vl_Ellipse>(); },
        {"Circle(i16 256, f32 60, f32 60, f32 60, i16 0, i16 0, i16 0, f32 1)"}},
};

// Apart from the pen these are the values of a new shape. Other tests index into this order: 0 is
// the pen, 1 FillStyle, 2 FillColor, 3 DrawWidth and 4 DrawStyle.
Calls prologue(int32_t pen)
{
    return {"ForeColor = i32 " + std::to_string(pen), "FillStyle = i32 1", "FillColor = i32 0", "DrawWidth = i16 1",
        "DrawStyle = i32 0"};
}

Calls joined(Calls first, const Calls& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST(DrawTest, WritesTheAttributesInOrderThenDraws)
{
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        auto canvas = std::make_shared<RecordingCanvas>();
        auto shape = kind.make();
        shape->Canvas = canvas;
        shape->ForeColor = 0x0000FF;
        shape->Draw();
        // Comparing the whole list also catches extra calls: six are expected for the ellipse and
        // seven for the other kinds.
        EXPECT_EQ(canvas->calls, joined(prologue(0x0000FF), kind.drawing));
    }
}

TEST(DrawTest, SelectedShapeDrawsWithTheHighlightPenOnly)
{
    for (const Kind& kind : kinds) {
        // A nonzero value other than -1 must count as selected too.
        for (int16_t selected : {int16_t{-1}, int16_t{1}, int16_t{0x4000}}) {
            SCOPED_TRACE(std::string(kind.name) + " Selected " + std::to_string(selected));
            auto canvas = std::make_shared<RecordingCanvas>();
            auto shape = kind.make();
            shape->Canvas = canvas;
            shape->ForeColor = 0x0000FF;
            shape->FillColor = 0x00FF00;
            shape->Selected = selected;
            shape->Draw();
            // Stops the test here if the prologue is short, since the lines below index into it.
            ASSERT_GE(canvas->calls.size(), 5u);
            // 65535 is 0x00FFFF, the highlight, in place of the red 255. The fill keeps the
            // shape's own 0x00FF00, which is 65280.
            EXPECT_EQ(canvas->calls[0], "ForeColor = i32 65535");
            EXPECT_EQ(canvas->calls[2], "FillColor = i32 65280");
            // The highlight goes to the canvas only; the shape's field must survive for when it is
            // deselected.
            EXPECT_EQ(shape->ForeColor, 0x0000FF);
            if (kind.drawing.front() == "ForeColor?") {
                EXPECT_NE(canvas->calls.back().find("i32 65535"), std::string::npos) << canvas->calls.back();
            }
        }
    }
}

TEST(DrawTest, PassesTheColourReadBackAsTheCanvasGaveIt)
{
    for (const Kind& kind : kinds) {
        if (kind.drawing.front() != "ForeColor?") {
            continue;
        }
        SCOPED_TRACE(kind.name);
        auto canvas = std::make_shared<RecordingCanvas>();
        // A text cannot pass for a number, so finding it in the drawing call shows that the value
        // was forwarded without conversion.
        canvas->fore_colour_to_give = host_text("the canvas's own colour");
        auto shape = kind.make();
        shape->Canvas = canvas;
        shape->Draw();
        EXPECT_NE(canvas->calls.back().find("str the canvas's own colour"), std::string::npos) << canvas->calls.back();
    }
}

TEST(DrawTest, PassesAttributesUnchecked)
{
    auto canvas = std::make_shared<RecordingCanvas>();
    vl_Line line;
    line.Canvas = canvas;
    line.DrawWidth = -3;
    line.FillStyle = 100000;
    line.DrawStyle = -7;
    // With its top bit set, 0x80000005 is -2147483643 as a signed 32-bit value, the form expected
    // below.
    line.FillColor = static_cast<int32_t>(0x80000005u);
    line.Draw();
    EXPECT_EQ(canvas->calls[1], "FillStyle = i32 100000");
    EXPECT_EQ(canvas->calls[2], "FillColor = i32 -2147483643");
    EXPECT_EQ(canvas->calls[3], "DrawWidth = i16 -3");
    EXPECT_EQ(canvas->calls[4], "DrawStyle = i32 -7");
}

TEST(DrawTest, WithoutACanvasFailsAndDrawsNothing)
{
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        auto shape = kind.make();
        try {
            shape->Draw();
            ADD_FAILURE() << "Draw without a canvas returned";
        } catch (const Error& error) {
            EXPECT_EQ(error.number(), 91);
        }
    }
}

TEST(DrawTest, StopsAtTheCallWhereTheCanvasFails)
{
    for (const Kind& kind : kinds) {
        // Covers the five prologue calls and the drawing entries, so the loop makes each call fail
        // once, including the colour read.
        const size_t call_count = 5 + kind.drawing.size();
        for (size_t failing = 1; failing <= call_count; ++failing) {
            SCOPED_TRACE(std::string(kind.name) + " failing at call " + std::to_string(failing));
            auto canvas = std::make_shared<RecordingCanvas>();
            canvas->fail_at = failing;
            auto shape = kind.make();
            shape->Canvas = canvas;
            try {
                shape->Draw();
                ADD_FAILURE() << "Draw returned";
            } catch (const Error& error) {
                EXPECT_EQ(error.number(), RecordingCanvas::failure_number);
                // Number and source must both arrive unchanged, which shows that Draw lets the
                // canvas's error through as it is.
                EXPECT_EQ(error.source(), u"RecordingCanvas");
            }
            // The canvas records a call before it throws, so the failing call is counted. A larger
            // size would mean that Draw went on after the error.
            EXPECT_EQ(canvas->calls.size(), failing);
        }
    }
}

} // namespace
} // namespace vellum::testing
