#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>

#include "vellum/conversions/bit_cast.h"
#include "vellum/tokens/error.h"
#include "vellum/tokens/geometry.h"
#include "vellum/tokens/single_rounding.h"

namespace vellum::testing {
namespace {

constexpr float largest = std::numeric_limits<float>::max();

TEST(SegmentDistanceTest, MeasuresToTheNearestPointOfTheSegment)
{
    const struct Case {
        float x, y, x1, y1, x2, y2;
        float distance;
    } cases[] = {
        {50, 30, 0, 0, 100, 0, 30}, // the foot point
        {-30, 0, 0, 0, 100, 0, 30}, // before the first end
        {130, 0, 0, 0, 100, 0, 30}, // past the second end
        {20, 50, 0, 0, 0, 100, 20}, // vertical
        {10, 40, 10, 10, 10, 10, 30}, // a point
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
        {0, 0, -largest, 0, largest, 0}, // the segment's width
        {largest, 0, -largest, 0, -largest, 0}, // the distance to a point segment
        {largest, largest, 0, 0, 1e-30f, 0}, // t of a tiny segment far away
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

// The segment distance as written step by step, each rounding checked
// where it happens: what the inline version, checked once, must match.
float checked_segment_distance(float X, float Y, float X1, float Y1, float X2, float Y2)
{
    const auto difference = [](float a, float b) { return rounded_to_single(static_cast<double>(a) - b); };
    const auto length = [](float x, float y) {
        return rounded_to_single(std::sqrt(static_cast<double>(y) * y + static_cast<double>(x) * x));
    };
    const float dx = difference(X2, X1);
    const float dy = difference(Y2, Y1);
    if (dx == 0 && dy == 0) {
        return length(difference(X, X1), difference(Y, Y1));
    }
    const double sum = (static_cast<double>(Y) - Y1) * dy + (static_cast<double>(X) - X1) * dx;
    const float t = rounded_to_single(sum / (static_cast<double>(dy) * dy + static_cast<double>(dx) * dx));
    if (t < 0) {
        return length(difference(X, X1), difference(Y, Y1));
    }
    if (t > 1) {
        return length(difference(X, X2), difference(Y, Y2));
    }
    const float fx = rounded_to_single(static_cast<double>(t) * dx + X1);
    const float fy = rounded_to_single(static_cast<double>(dy) * t + Y1);
    return length(difference(X, fx), difference(Y, fy));
}

// The bits of a result, or nothing for the overflow error. Every
// not-a-number counts as one: which operand's payload an operation passes
// on is the compiler's choice (it may swap the operands of a sum), and no
// caller can tell them apart.
template <typename Calculation>
std::optional<uint32_t> outcome(Calculation calculation)
{
    try {
        const float result = calculation();
        return std::isnan(result) ? 0x7FC00000u : bit_cast<uint32_t>(result);
    } catch (const Error& error) {
        EXPECT_EQ(error.number(), 6);
        return std::nullopt;
    }
}

// Singles of every sort: any bit pattern (infinities, not-a-number,
// subnormals, the largest), drawing coordinates, and coordinates near a
// few shared values so that points fall on, before and past segments.
class RandomSingles {
public:
    float next()
    {
        switch (choice_(engine_)) {
        case 0:
            return bit_cast<float>(static_cast<uint32_t>(engine_()));
        case 1:
            return std::uniform_real_distribution<float>(-20000, 20000)(engine_);
        case 2:
            return static_cast<float>(std::uniform_int_distribution<int>(-3, 3)(engine_)) * 100;
        default:
            return std::uniform_real_distribution<float>(-1, 1)(engine_) * magnitudes_[choice_(engine_)];
        }
    }

private:
    std::mt19937 engine_{20261224};
    std::uniform_int_distribution<int> choice_{0, 3};
    const float magnitudes_[4] = {1e-30f, 1, 1e19f, largest};
};

TEST(SegmentDistanceTest, MatchesTheStepByStepCheckedRoundingBitForBit)
{
    RandomSingles singles;
    int overflows = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        const float x = singles.next(), y = singles.next(), x1 = singles.next(), y1 = singles.next();
        // Half the segments share an end with the point's neighbourhood.
        const float x2 = i % 2 == 0 ? singles.next() : x1 + 100;
        const float y2 = i % 2 == 0 ? singles.next() : y1;
        const auto expected = outcome([&] { return checked_segment_distance(x, y, x1, y1, x2, y2); });
        const auto actual = outcome([&] { return SegmentDistance(x, y, x1, y1, x2, y2); });
        overflows += !expected;
        if (expected != actual) {
            FAIL() << "(" << x << ", " << y << ") to (" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2
                   << "): expected " << (expected ? std::to_string(*expected) : "overflow") << ", got "
                   << (actual ? std::to_string(*actual) : "overflow");
        }
    }
    // Both outcomes were met often, so both were compared.
    EXPECT_GT(overflows, 1'000);
    EXPECT_LT(overflows, 500'000);
}

TEST(SingleStepsTest, RoundsAsTheCheckedRoundingAndOverflowsWhenAnyStepWould)
{
    const double cases[] = {0.0, -0.0, 1.0 / 3, 0x1.fffffep127, 0x1.ffffffp127, -0x1.ffffffp127, 0x1.fffffefffffffp127,
        1e300, -1e300, 1e-50, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (const double value : cases) {
        SCOPED_TRACE(::testing::Message() << value);
        const auto checked = outcome([&] { return rounded_to_single(value); });
        SingleSteps steps;
        const float single = steps.rounded(value);
        const auto stepped = outcome([&] {
            steps.check();
            return single;
        });
        EXPECT_EQ(checked, stepped);
        // One overflowing step spoils the rest of the calculation.
        steps.rounded(1);
        EXPECT_EQ(outcome([&] {
            steps.check();
            return 0.0f;
        }).has_value(),
            checked.has_value());
    }
}

} // namespace
} // namespace vellum::testing
