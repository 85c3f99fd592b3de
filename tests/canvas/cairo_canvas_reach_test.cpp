// Shapes that reach far beyond the page are cut to their part within
// reach of it before Cairo draws them: they look as drawn whole, and a
// huge one costs no more than the page.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>
#include <string>

#include "tests/canvas/canvas_calls.h"
#include "tests/canvas/png_image.h"
#include "tests/support/scratch_folder.h"
#include "vellum/canvas/cairo_file_canvas.h"

namespace vellum::testing {
namespace {

using Drawing = std::function<void(CairoFileCanvas&)>;

constexpr int page = 80;

std::filesystem::path drawn(const Drawing& draw, int width, int height, OutputKind kind, const std::string& tag)
{
    const auto path = output_path(tag);
    CairoFileCanvas canvas(width, height, kind, path);
    draw(canvas);
    canvas.save();
    return path;
}

TEST(CairoCanvasReachTest, ShapesFarBeyondThePageLookAsDrawnWhole)
{
    // Each reaches thousands of pixels beyond an 80-pixel page, which it
    // crosses, and lies within reach of a page of 1000, where it is drawn whole.
    const struct {
        const char* what;
        Drawing draw;
    } cases[] = {
        {"a filled circle",
            [](CairoFileCanvas& canvas) {
                canvas.FillStyle(0);
                canvas.FillColor(red);
                circle(canvas, 3040, 40, 3000, blue);
            }},
        {"a hatched ellipse with a wide pen",
            [](CairoFileCanvas& canvas) {
                canvas.FillStyle(6);
                canvas.FillColor(green);
                canvas.DrawWidth(5);
                ellipse(canvas, 40, 2030, 4000, 0.5f);
            }},
        {"an ellipse whose pen stays inside",
            [](CairoFileCanvas& canvas) {
                canvas.DrawStyle(6);
                canvas.DrawWidth(4);
                ellipse(canvas, -1460, 40, 3000, 2.0f);
            }},
        {"a box filled with diagonal hatch",
            [](CairoFileCanvas& canvas) {
                canvas.FillStyle(4);
                canvas.FillColor(blue);
                box(canvas, -5000, 20, 5000, 60, red);
            }},
        {"a wide diagonal segment",
            [](CairoFileCanvas& canvas) {
                canvas.DrawWidth(3);
                segment(canvas, -5000, -4990, 5000, 5010);
            }},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        const PngImage cut(drawn(entry.draw, page, page, OutputKind::png, "cut.png"));
        const PngImage whole(drawn(entry.draw, 1000, 1000, OutputKind::png, "whole.png"));
        double difference = 0;
        bool drew = false;
        for (int y = 0; y < page; ++y) {
            for (int x = 0; x < page; ++x) {
                difference += channel_distance(cut.pixel(x, y), whole.pixel(x, y));
                drew = drew || cut.pixel(x, y) != white;
            }
        }
        EXPECT_TRUE(drew);
        EXPECT_LT(difference / (page * page), 1.0) << "the mean difference of a pixel's channels, 0 to 255";
    }
}

TEST(CairoCanvasReachTest, HugeDashedCircleIsDrawnAsItsPartWithinReach)
{
    // A dashed circle of radius 100,000,000 units (6.7 million pixels)
    // whose left edge crosses the page at its middle, as a picture of one
    // line draws it: whole, Cairo's numbers overflow and it dashes millions
    // of pixels.
    const Drawing draw = [](CairoFileCanvas& canvas) {
        canvas.DrawStyle(1);
        canvas.Circle(0, units(40) + 1e8f, units(40), 1e8f, CanvasValue(), CanvasValue(), CanvasValue(), CanvasValue());
    };
    const std::string svg = contents_of(drawn(draw, page, page, OutputKind::svg, "huge.svg"));
    const std::regex number(R"(-?\d+(\.\d+)?)");
    const size_t path = svg.find(" d=\"");
    ASSERT_NE(path, std::string::npos) << svg;
    const std::string outline = svg.substr(path, svg.find('"', path + 4) - path);
    for (auto found = std::sregex_iterator(outline.begin(), outline.end(), number); found != std::sregex_iterator();
         ++found) {
        EXPECT_LE(std::abs(std::stod(found->str())), 10.0 * page) << outline;
    }
    const PngImage image(drawn(draw, page, page, OutputKind::png, "huge.png"));
    int dark = 0;
    for (int y = 0; y < page; ++y) {
        dark += channel_distance(image.pixel(40, y), white) > 128 ? 1 : 0;
    }
    EXPECT_GT(dark, page / 3) << "the dashes down the page's middle";
    EXPECT_LT(dark, page) << "with gaps between them";
}

} // namespace
} // namespace vellum::testing
