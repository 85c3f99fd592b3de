/*
 * Checks hit testing and starting field values of vl_Circle, with no canvas attached. A table of
 * points goes through IsAt on a fresh circle per row. The last two tests look at the edge of
 * single precision: past it IsAt must raise Error 6, just inside it must still answer.
 */
#include <gtest/gtest.h>

#include <limits>

#include "vellum/shapes/circle.h"
#include "vellum/tokens/error.h"

namespace vellum::testing {
namespace {

struct HitCase {
    float x0, y0, radius;
    float x, y;
    bool hits;
};

TEST(CircleTest, HitsStrictlyInside)
{
    // A point at exactly the radius misses. A negative radius hits like a positive one, and radius
    // 0 hits nothing, not even its own centre. In the last two rows 7*7 + 7*7 = 98 is below 10*10
    // and hits, while 8*8 + 6*6 = 100 is not and misses.
    const HitCase cases[] = {
        {0, 0, 120, 0, 0, true},
        {0, 0, 120, 119.9f, 0, true},
        {0, 0, 120, 120, 0, false},
        {0, 0, 120, 0, -120, false},
        {0, 0, -120, 100, 0, true},
        {0, 0, 0, 0, 0, false},
        {1000, 1000, 10, 1007, 1007, true},
        {1000, 1000, 10, 1008, 1006, false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "circle (" << c.x0 << ", " << c.y0 << ") r " << c.radius << " at (" << c.x
                                          << ", " << c.y << ")");
        vl_Circle circle;
        circle.X0 = c.x0;
        circle.Y0 = c.y0;
        circle.Radius = c.radius;
        EXPECT_EQ(circle.IsAt(c.x, c.y), c.hits);
    }
}

TEST(CircleTest, NewCircleHoldsTheDefaults)
{
    vl_Circle circle;
    EXPECT_EQ(circle.X0, 0);
    EXPECT_EQ(circle.Y0, 0);
    EXPECT_EQ(circle.Radius, 120);
    EXPECT_EQ(circle.DrawWidth, 1);
    EXPECT_EQ(circle.ForeColor, 0);
    EXPECT_EQ(circle.FillColor, 0);
    EXPECT_EQ(circle.FillStyle, 1);
    EXPECT_EQ(circle.DrawStyle, 0);
    EXPECT_EQ(circle.Selected, 0);
    EXPECT_EQ(circle.Canvas, nullptr);
}

TEST(CircleTest, SquaresBeyondTheSingleRangeOverflow)
{
    // The inputs are finite singles; only a value computed from them leaves the range, such as
    // huge - (-huge) in the last case.
    const float huge = std::numeric_limits<float>::max();
    struct Case {
        float x0, radius, x;
    } cases[] = {
        {0, huge, 0}, // the squared radius
        {0, 1, huge}, // the squared distance
        {-huge, 1, huge}, // the difference itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "X0 " << c.x0 << " radius " << c.radius << " at " << c.x);
        vl_Circle circle;
        circle.X0 = c.x0;
        circle.Radius = c.radius;
        try {
            circle.IsAt(c.x, 0);
            ADD_FAILURE() << "IsAt gave an answer";
        } catch (const Error& error) {
            EXPECT_EQ(error.number(), 6);
        }
    }
}

TEST(CircleTest, LargestRadiusWhoseSquareIsASingleStillAnswers)
{
    vl_Circle circle;
    circle.Radius = 1.8e19f; // squared about 3.2e38, below the largest single
    EXPECT_TRUE(circle.IsAt(0, 0));
}

} // namespace
} // namespace vellum::testing
