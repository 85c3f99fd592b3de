/*
 * Checks how a canvas value, which holds one of several alternatives, is read as a number and as a
 * colour. number_from must give numeric alternatives exactly and refuse a host's value.
 * colour_from rounds to a whole number and keeps its low 32 bits as a signed pattern, raising
 * overflow outside -2^31 to 2^32 - 1. Failures are caught through raised_by and compared by error
 * number.
 */
#include "vellum/view/canvas_number.h"

#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "tests/support/raised_by.h"
#include "vellum/tokens/error_codes.h"

namespace vellum::testing {
namespace {

TEST(CanvasNumberTest, ReadsEveryNumberType)
{
    // Every single here is exact in binary, so the doubles can be compared without a tolerance.
    const struct {
        CanvasValue value;
        double number;
    } cases[] = {
        {CanvasValue(int16_t{-3}), -3},
        {CanvasValue(int16_t{32767}), 32767},
        {CanvasValue(int32_t{70000}), 70000},
        {CanvasValue(int32_t{-2147483647 - 1}), -2147483648.0},
        {CanvasValue(0.5F), 0.5},
        {CanvasValue(-2.25F), -2.25},
        {CanvasValue(4000000000.0F), 4000000000.0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(::testing::Message() << "alternative " << test.value.index() << " -> " << test.number);
        EXPECT_EQ(number_from(test.value), test.number);
    }
}

TEST(CanvasNumberTest, AHostsOwnValueIsATypeMismatch)
{
    // The second pointer is null: the alternative held decides the error, not whether an object is
    // behind it.
    const CanvasValue cases[] = {CanvasValue(std::make_shared<const HostValue>()),
        CanvasValue(std::shared_ptr<const HostValue>())};
    for (const CanvasValue& value : cases) {
        EXPECT_EQ(raised_by([&] { number_from(value); }).number(), errors::type_mismatch);
    }
}

TEST(CanvasNumberTest, ColourKeepsTheThirtyTwoBitPattern)
{
    // Both signed and unsigned spellings are accepted: 4294967040 is 0xFFFFFF00, which as int32_t
    // is -256.
    const struct {
        CanvasValue value;
        int32_t colour;
    } cases[] = {
        {CanvasValue(int32_t{0x00FFFF}), 0x00FFFF},
        {CanvasValue(int16_t{0}), 0},
        {CanvasValue(int32_t{-1}), -1},
        {CanvasValue(int16_t{-1}), -1},
        // Above the signed range: the unsigned reading of the same bits.
        {CanvasValue(4294967040.0F), static_cast<int32_t>(0xFFFFFF00u)},
        {CanvasValue(2147483648.0F), std::numeric_limits<int32_t>::min()},
        {CanvasValue(2.6F), 3},
        {CanvasValue(-2147483648.0F), std::numeric_limits<int32_t>::min()},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(::testing::Message() << "alternative " << test.value.index() << " -> " << test.colour);
        EXPECT_EQ(colour_from(test.value), test.colour);
    }
}

TEST(CanvasNumberTest, ColourBeyondThirtyTwoBitsIsAnOverflow)
{
    // -2147483904 is the single just below -2^31, 4294967296 the one just
    // above 2^32 - 1.
    const CanvasValue cases[] = {CanvasValue(4294967296.0F), CanvasValue(-2147483904.0F), CanvasValue(1099511627776.0F),
        CanvasValue(std::nanf("")), CanvasValue(std::numeric_limits<float>::infinity())};
    for (const CanvasValue& value : cases) {
        // number_from runs outside raised_by here, so a throw from it would fail the test: NaN and
        // infinity still read as numbers, and colour_from refuses them.
        SCOPED_TRACE(number_from(value));
        EXPECT_EQ(raised_by([&] { colour_from(value); }).number(), errors::overflow);
    }
}

} // namespace
} // namespace vellum::testing
