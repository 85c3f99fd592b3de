#include "tests/canvas/canvas_calls.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_folder.h"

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
    // One folder for the program: the same test run by another program at
    // once, a sanitizer build's say, writes files of the same names.
    static const ScratchFolder folder("canvas-tests");
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return folder.path_of(std::string(test->test_suite_name()) + "_" + test->name() + "_" + tag);
}

} // namespace vellum::testing
