/*
 * Checks the box that ExtentCanvas gathers from drawing calls: it grows with each figure, widened
 * by half the pen, and has no value before the first one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/canvas/canvas_calls.h"
#include "vellum/view/extent_canvas.h"

namespace vellum::testing {
namespace {

TEST(ExtentCanvasTest, KeepsTheReachOnEverySidePensIncluded)
{
    ExtentCanvas canvas(10);
    EXPECT_FALSE(canvas.extent().has_value());
    canvas.DrawWidth(4); // 20 units each side
    // x runs from -300 to 100 and y from -50 to 70; the 20 units of pen then widen each side.
    canvas.Line(6, 100, -50, -300, 70, not_given());
    EXPECT_EQ(canvas.extent(), (CanvasBox{-320, -70, 120, 90}));
    canvas.DrawWidth(0); // counts as 1 pixel: 5 units
    // Aspect 0.5 halves the vertical radius to 100, so with the pen y reaches 105 either way and x
    // reaches 1000 + 200 + 5.
    canvas.Circle(256, 1000, 0, 200, not_given(), not_given(), not_given(), CanvasValue(0.5F));
    EXPECT_EQ(canvas.extent(), (CanvasBox{-320, -105, 1205, 105}));
}

TEST(ExtentCanvasTest, NaNCoordinatesArePassedOver)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    ExtentCanvas canvas(10);
    canvas.Line(22, nan, nan, nan, nan, not_given());
    ASSERT_TRUE(canvas.extent().has_value());
    // With no usable coordinate the box exists but is still inverted, its left at plus infinity.
    EXPECT_TRUE(std::isinf(canvas.extent()->left) && canvas.extent()->left > 0);
    // Each NaN is dropped alone, leaving x 20 and y 10, widened by 5.
    canvas.Line(22, nan, 10, 20, nan, not_given());
    EXPECT_EQ(canvas.extent(), (CanvasBox{15, 5, 25, 15}));
}

} // namespace
} // namespace vellum::testing
