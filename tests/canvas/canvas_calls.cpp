#include "tests/canvas/canvas_calls.h"

#include <gtest/gtest.h>

namespace vellum::testing {

void box(Canvas& canvas, double x1, double y1, double x2, double y2, int32_t colour)
{
    canvas.Line(22, units(x1), units(y1), units(x2), units(y2), CanvasValue(colour));
}

void segment(Canvas& canvas, double x1, double y1, double x2, double y2, int32_t colour)
{
    canvas.Line(6, units(x1), units(y1), units(x2), units(y2), CanvasValue(colour));
}

void circle(Canvas& canvas, double x, double y, double radius, int32_t colour)
{
    canvas.Circle(2, units(x), units(y), units(radius), CanvasValue(colour), not_given(), not_given(), not_given());
}

void ellipse(Canvas& canvas, double x, double y, double radius, float aspect)
{
    canvas.Circle(256, units(x), units(y), units(radius), not_given(), not_given(), not_given(), CanvasValue(aspect));
}

std::filesystem::path output_path(const std::string& tag)
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::path(::testing::TempDir())
        / (std::string("vellum_canvas_") + test->test_suite_name() + "_" + test->name() + "_" + tag);
}

} // namespace vellum::testing
