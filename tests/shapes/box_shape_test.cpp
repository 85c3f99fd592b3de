// Rectangle and ellipse: the same box, drawn two ways.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/recording_canvas.h"
#include "vellum/shapes/ellipse.h"
#include "vellum/shapes/rectangle.h"

namespace vellum::testing {
namespace {

// Checks the behaviour that rectangle and ellipse share as boxes, and the one call by which each
// draws itself. Box holds the two corners of a test case as they are given, in any order. Drawing
// goes to a RecordingCanvas, which keeps each call as text, so a case compares the whole call with
// its arguments. No picture or server takes part.
struct Box {
    float x1, y1, x2, y2;
};

// Gives the last call recorded, which for a rectangle is its Line, after the calls that set up the
// canvas. At least one call must have been made, since back() on an empty list is undefined.
std::string drawn(BoxShape& shape)
{
    auto canvas = std::make_shared<RecordingCanvas>();
    shape.Canvas = canvas;
    shape.Draw();
    return canvas->calls.back();
}

// Both kinds answer for the whole box: the ellipse is hit at (0, 0), though its curve does not
// reach that corner. The edges count, so a box of no width is still hit at x 7 exactly and missed
// at 7.5.
TEST(BoxShapeTest, HitsInsideAndOnTheEdges)
{
    struct Case {
        Box box;
        float x, y;
        bool hits;
    } cases[] = {
        {{0, 0, 120, 120}, 0, 0, true},
        {{0, 0, 120, 120}, 120, 120, true},
        {{0, 0, 120, 120}, 0, 120, true},
        {{0, 0, 120, 120}, 60, 60, true},
        {{0, 0, 120, 120}, 1, 1, true},
        {{0, 0, 120, 120}, 120.5f, 60, false},
        {{0, 0, 120, 120}, 60, -0.5f, false},
        {{7, 3, 7, 9}, 7, 5, true},
        {{7, 3, 7, 9}, 7.5f, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "box (" << c.box.x1 << ", " << c.box.y1 << ")-(" << c.box.x2 << ", "
                                          << c.box.y2 << ") at (" << c.x << ", " << c.y << ")");
        vl_Rectangle rectangle;
        vl_Ellipse ellipse;
        rectangle.SetCoordinates(c.box.x1, c.box.y1, c.box.x2, c.box.y2);
        ellipse.SetCoordinates(c.box.x1, c.box.y1, c.box.x2, c.box.y2);
        EXPECT_EQ(rectangle.IsAt(c.x, c.y), c.hits);
        EXPECT_EQ(ellipse.IsAt(c.x, c.y), c.hits);
    }
}

// Each axis is ordered by itself: in the second case x stays as given, and only 50 and 5 change
// places.
TEST(BoxShapeTest, SetCoordinatesPutsTheCornersInOrder)
{
    const struct Case {
        Box given;
        const char* line;
    } cases[] = {
        {{100, 50, 10, 5}, "Line(i16 22, f32 10, f32 5, f32 100, f32 50, i32 0)"},
        {{10, 50, 100, 5}, "Line(i16 22, f32 10, f32 5, f32 100, f32 50, i32 0)"},
        {{7, 3, 7, 9}, "Line(i16 22, f32 7, f32 3, f32 7, f32 9, i32 0)"},
        {{-1.5f, 2, -3, 2}, "Line(i16 22, f32 -3, f32 2, f32 -1.5, f32 2, i32 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        vl_Rectangle rectangle;
        rectangle.SetCoordinates(c.given.x1, c.given.y1, c.given.x2, c.given.y2);
        EXPECT_EQ(drawn(rectangle), c.line);
    }
}

// The radius is half the longer side and the aspect is height over width: 200 by 100 gives centre
// (100, 50), radius 100 and aspect 0.5. A side of exactly 1 is still drawn, while 0.99 is not.
TEST(BoxShapeTest, EllipseDrawsTheInscribedEllipseByAspect)
{
    const struct Case {
        Box box;
        const char* circle; // empty when nothing is drawn
    } cases[] = {
        {{0, 0, 200, 100}, "Circle(i16 256, f32 100, f32 50, f32 100, i16 0, i16 0, i16 0, f32 0.5)"},
        {{0, 0, 100, 200}, "Circle(i16 256, f32 50, f32 100, f32 100, i16 0, i16 0, i16 0, f32 2)"},
        {{0, 0, 80, 80}, "Circle(i16 256, f32 40, f32 40, f32 40, i16 0, i16 0, i16 0, f32 1)"},
        {{0, 0, 1, 50}, "Circle(i16 256, f32 0.5, f32 25, f32 25, i16 0, i16 0, i16 0, f32 50)"},
        {{0, 0, 0.5f, 50}, ""},
        {{0, 0, 50, 0.99f}, ""},
        {{7, 3, 7, 9}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "box (" << c.box.x1 << ", " << c.box.y1 << ")-(" << c.box.x2 << ", " << c.box.y2 << ")");
        vl_Ellipse ellipse;
        ellipse.SetCoordinates(c.box.x1, c.box.y1, c.box.x2, c.box.y2);
        auto canvas = std::make_shared<RecordingCanvas>();
        ellipse.Canvas = canvas;
        ellipse.Draw();
        // The prologue is written whether or not the ellipse is drawn.
        ASSERT_GE(canvas->calls.size(), 5u);
        // Five calls come before the shape, so a drawn ellipse makes six and one too thin to draw
        // leaves five.
        EXPECT_EQ(canvas->calls.size(), *c.circle ? 6u : 5u);
        if (*c.circle) {
            EXPECT_EQ(canvas->calls.back(), c.circle);
        }
    }
}

TEST(BoxShapeTest, NewBoxIsTheSquareToHundredTwenty)
{
    vl_Rectangle rectangle;
    EXPECT_EQ(drawn(rectangle), "Line(i16 22, f32 0, f32 0, f32 120, f32 120, i32 0)");
    EXPECT_EQ(rectangle.DrawWidth, 1);
    EXPECT_EQ(rectangle.FillStyle, 1);
}

} // namespace
} // namespace vellum::testing
