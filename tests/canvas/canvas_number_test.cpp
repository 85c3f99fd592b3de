/*
 * Checks how numbers and colours are read from a CanvasValue. number_from turns numeric types into
 * a double and refuses anything else with a type mismatch. colour_from goes on to fit the number
 * into 32 bits, and raises an overflow when it cannot.
 */
#include "canvas/canvas_number.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/raised_by.h"
#include "tokens/error_codes.h"

namespace vellum::testing {
namespace {

TEST(CanvasNumberTest, ReadsEveryIntegerAndFloatingType)
{
    // Compared exactly, which works because a double holds each of these numbers without rounding,
    // even those beyond 32 bits.
    const struct {
        CanvasValue value;
        double number;
    } cases[] = {
        {CanvasValue(int16_t{-3}), -3},
        {CanvasValue(int32_t{70000}), 70000},
        {CanvasValue(0.5F), 0.5},
        {CanvasValue(-2.25), -2.25},
        {CanvasValue(int8_t{-8}), -8},
        {CanvasValue(uint8_t{200}), 200},
        {CanvasValue(uint16_t{65535}), 65535},
        {CanvasValue(uint32_t{4000000000u}), 4000000000.0},
        {CanvasValue(int64_t{-5000000000}), -5000000000.0},
        {CanvasValue(uint64_t{7}), 7},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.value.type().name());
        EXPECT_EQ(number_from(test.value), test.number);
    }
}

TEST(CanvasNumberTest, AnythingElseIsATypeMismatch)
{
    // Text is not parsed, and bool and char are refused although C++ counts them as integer types.
    const CanvasValue cases[] = {CanvasValue(), CanvasValue(std::string("1")), CanvasValue(true), CanvasValue('A')};
    for (const CanvasValue& value : cases) {
        SCOPED_TRACE(value.type().name());
        EXPECT_EQ(raised_by([&] { number_from(value); }).number(), errors::type_mismatch);
    }
}

TEST(CanvasNumberTest, ColourKeepsTheThirtyTwoBitPattern)
{
    // Numbers above the int32_t range keep their bits, so 4294967295 (0xFFFFFFFF) becomes -1.
    // Fractions round to the nearest: 2.6 gives 3.
    const struct {
        CanvasValue value;
        int32_t colour;
    } cases[] = {
        {CanvasValue(int32_t{0x00FFFF}), 0x00FFFF},
        {CanvasValue(int16_t{0}), 0},
        {CanvasValue(int32_t{-1}), -1},
        {CanvasValue(uint32_t{0xFFFFFFFFu}), -1},
        {CanvasValue(4294967295.0), -1},
        {CanvasValue(2.6F), 3},
        {CanvasValue(-2147483648.0), std::numeric_limits<int32_t>::min()},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.value.type().name() << " -> " << test.colour);
        EXPECT_EQ(colour_from(test.value), test.colour);
    }
}

TEST(CanvasNumberTest, ColourBeyondThirtyTwoBitsIsAnOverflow)
{
    // The first two are one step past the accepted ends, 4294967295 and -2147483648.
    const CanvasValue cases[] = {CanvasValue(4294967296.0), CanvasValue(-2147483649.0), CanvasValue(int64_t{1} << 40),
        CanvasValue(std::nan("")), CanvasValue(std::numeric_limits<float>::infinity())};
    for (const CanvasValue& value : cases) {
        // number_from must accept each value here, so the overflow comes from the colour range
        // alone.
        SCOPED_TRACE(number_from(value));
        EXPECT_EQ(raised_by([&] { colour_from(value); }).number(), errors::overflow);
    }
}

} // namespace
} // namespace vellum::testing
