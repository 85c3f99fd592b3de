/*
 * Calls DrawEllipse directly on a recording canvas, to show that a box too wide for a single
 * raises before any canvas call and that the order of the corners does not change what is drawn.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tests/support/recording_canvas.h"
#include "vellum/shapes/ellipse.h"
#include "vellum/tokens/error.h"

namespace vellum::testing {
namespace {

constexpr float largest = std::numeric_limits<float>::max();

TEST(DrawEllipseTest, WidthBeyondTheSingleRangeOverflowsBeforeDrawing)
{
    RecordingCanvas canvas;
    try {
        // Each corner fits a single, but largest - (-largest) does not.
        DrawEllipse(canvas, -largest, 0, largest, 10);
        ADD_FAILURE() << "no overflow";
    } catch (const Error& error) {
        EXPECT_EQ(error.number(), 6);
    }
    EXPECT_TRUE(canvas.calls.empty());
}

TEST(DrawEllipseTest, ReversedBoxDrawsLikeTheOrderedOne)
{
    RecordingCanvas reversed;
    RecordingCanvas ordered;
    DrawEllipse(reversed, 100, 50, 10, 5);
    DrawEllipse(ordered, 10, 5, 100, 50);
    EXPECT_EQ(reversed.calls, ordered.calls);
    EXPECT_EQ(ordered.calls.size(), 1u);
}

} // namespace
} // namespace vellum::testing
