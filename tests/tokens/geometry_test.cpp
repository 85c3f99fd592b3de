#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tokens/error.h"
#include "tokens/geometry.h"

namespace vellum::testing {
namespace {

constexpr float largest = std::numeric_limits<float>::max();

TEST(SegmentDistanceTest, MeasuresToTheNearestPointOfTheSegment)
{
    const struct Case {
        float x, y, x1, y1, x2, y2;
        float distance;
    } cases[] = {
        {50, 30, 0, 0, 100, 0, 30},       // the foot point
        {-30, 0, 0, 0, 100, 0, 30},       // before the first end
        {130, 0, 0, 0, 100, 0, 30},       // past the second end
        {20, 50, 0, 0, 0, 100, 20},       // vertical
        {10, 40, 10, 10, 10, 10, 30},     // a point
        {60, 120, 0, 0, 120, 120, 42.426407f},
        {3, 4, 0, 0, 0, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ") to (" << c.x1 << ", " << c.y1 << ")-("
                                          << c.x2 << ", " << c.y2 << ")");
        EXPECT_EQ(SegmentDistance(c.x, c.y, c.x1, c.y1, c.x2, c.y2), c.distance);
    }
}

TEST(SegmentDistanceTest, RoundingBeyondTheSingleRangeOverflows)
{
    const struct Case {
        float x, y, x1, y1, x2, y2;
    } cases[] = {
        {0, 0, -largest, 0, largest, 0},  // the segment's width
        {largest, 0, -largest, 0, -largest, 0},  // the distance to a point segment
        {largest, largest, 0, 0, 1e-30f, 0},  // t of a tiny segment far away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ") to (" << c.x1 << ", " << c.y1 << ")-("
                                          << c.x2 << ", " << c.y2 << ")");
        try {
            SegmentDistance(c.x, c.y, c.x1, c.y1, c.x2, c.y2);
            ADD_FAILURE() << "no overflow";
        } catch (const Error& error) {
            EXPECT_EQ(error.number(), 6);
        }
    }
}

} // namespace
} // namespace vellum::testing
