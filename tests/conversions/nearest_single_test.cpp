/*
 * Checks the narrowing of a double to the nearest float, where a finite or infinite value that
 * would round to infinity gives no value at all.
 */
#include "vellum/conversions/nearest_single.h"

#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

namespace vellum::testing {
namespace {

TEST(NearestSingleTest, RoundsTiesToEvenAndRefusesWhatLeavesTheRange)
{
    constexpr float largest = std::numeric_limits<float>::max();
    // Halfway between the largest single and 2^128, the first value that
    // rounds to infinity.
    constexpr double halfway = 0x1.ffffffp127;
    // For the ties, floats just above 1 are 2^-23 apart. 1 + 2^-24 lies midway between 1 and 1 +
    // 2^-23 and goes down to the even 1; 1 + 3 * 2^-24 goes up to 1 + 2^-22.
    const struct Case {
        const char* name;
        double value;
        std::optional<float> single;
    } cases[] = {
        {"exact", 1.5, 1.5f},
        {"a tie rounds to even", 1.0 + 0x1p-24, 1.0f},
        {"the other tie rounds up to even", 1.0 + 3 * 0x1p-24, 1.0f + 0x1p-22f},
        {"the largest single", largest, largest},
        {"just below halfway", std::nextafter(halfway, 0.0), largest},
        {"just below halfway, negative", -std::nextafter(halfway, 0.0), -largest},
        {"halfway", halfway, std::nullopt},
        {"halfway, negative", -halfway, std::nullopt},
        {"infinity", std::numeric_limits<double>::infinity(), std::nullopt},
        {"below the smallest subnormal", 0x1p-160, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nearest_single(c.value), c.single);
    }
    // Kept out of the table because NaN never equals itself, so EXPECT_EQ would fail even on the
    // right result.
    const std::optional<float> nan = nearest_single(std::numeric_limits<double>::quiet_NaN());
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
}

} // namespace
} // namespace vellum::testing
