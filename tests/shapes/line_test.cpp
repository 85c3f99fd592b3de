/*
 * Checks how near a point must be to hit a vl_Line, that Draw hands over its ends unsorted, and
 * where a new line lies. Only the drawing test needs a canvas.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/recording_canvas.h"
#include "vellum/shapes/line.h"

namespace vellum::testing {
namespace {

struct HitCase {
    float x1, y1, x2, y2;
    float x, y;
    bool hits;
};

TEST(LineTest, HitsPointsNearerThanThirty)
{
    // The distance is to the segment, not to the endless line through it: with ends at x 0 and
    // 100, -29 and 129 hit but -30 and 130 miss. Exactly 30 misses. The point (60, 120) is about
    // 42 from the diagonal. A line with equal ends acts as a single point.
    const HitCase cases[] = {
        {0, 0, 120, 120, 60, 60, true},
        {0, 0, 120, 120, 60, 120, false},
        {0, 0, 100, 0, 50, 29.9f, true},
        {0, 0, 100, 0, 50, -10, true},
        {0, 0, 100, 0, 50, 30, false},
        {0, 0, 100, 0, -29, 0, true},
        {0, 0, 100, 0, -30, 0, false},
        {0, 0, 100, 0, 129, 0, true},
        {0, 0, 100, 0, 130, 0, false},
        {0, 0, 0, 100, 20, 50, true},
        {10, 10, 10, 10, 10, 39, true},
        {10, 10, 10, 10, 10, 40, false},
        {120, 120, 0, 0, 60, 60, true},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "line (" << c.x1 << ", " << c.y1 << ")-(" << c.x2 << ", " << c.y2
                                          << ") at (" << c.x << ", " << c.y << ")");
        vl_Line line;
        line.X1 = c.x1;
        line.Y1 = c.y1;
        line.X2 = c.x2;
        line.Y2 = c.y2;
        EXPECT_EQ(line.IsAt(c.x, c.y), c.hits);
    }
}

TEST(LineTest, KeepsItsEndsInTheOrderSet)
{
    auto canvas = std::make_shared<RecordingCanvas>();
    vl_Line line;
    line.Canvas = canvas;
    line.X1 = 120;
    line.Y1 = 120;
    line.X2 = 0;
    line.Y2 = 0;
    line.Draw();
    // i32 0 is the new line's own colour, read back from the canvas.
    EXPECT_EQ(canvas->calls.back(), "Line(i16 6, f32 120, f32 120, f32 0, f32 0, i32 0)");
}

TEST(LineTest, NewLineRunsFromOriginTo120)
{
    vl_Line line;
    EXPECT_EQ(line.X1, 0);
    EXPECT_EQ(line.Y1, 0);
    EXPECT_EQ(line.X2, 120);
    EXPECT_EQ(line.Y2, 120);
}

} // namespace
} // namespace vellum::testing
