/*
 * Draws one scene into files of several kinds with CairoFileCanvas and checks what was written.
 * The SVG is rendered to a PNG by the rsvg-convert program and compared with the PNG the canvas
 * makes itself, while the PDF is only checked for its opening and closing marks.
 */
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/canvas/canvas_calls.h"
#include "tests/canvas/png_image.h"
#include "tests/support/scratch_folder.h"
#include "vellum/canvas/cairo_file_canvas.h"

namespace vellum::testing {
namespace {

constexpr int width = 160;
constexpr int height = 120;

// One of each kind of stroke and fill, so that the formats are compared on all of them.
void draw_scene(CairoFileCanvas& canvas)
{
    canvas.set_background(0xE0F0FF);
    canvas.Cls();
    canvas.FillColor(blue);
    // Eight boxes in two rows of four, 32 wide at steps of 38. The division is a whole one: style
    // 5 falls in column 1 of row 1, at (43, 43).
    for (int32_t style = 0; style <= 7; ++style) {
        canvas.FillStyle(style);
        const double x = 5 + (style % 4) * 38;
        const double y = 5 + (style / 4) * 38;
        box(canvas, x, y, x + 32, y + 32, red);
    }
    canvas.FillStyle(0);
    canvas.FillColor(green);
    canvas.DrawWidth(3);
    canvas.DrawStyle(6);
    ellipse(canvas, 40, 100, 30, 0.5F);
    canvas.DrawStyle(1);
    canvas.DrawWidth(1);
    segment(canvas, 80, 90, 150, 115);
    canvas.DrawStyle(0);
    canvas.DrawWidth(4);
    circle(canvas, 130, 95, 12, 0x808080);
}

void draw_scene_to(OutputKind kind, const std::filesystem::path& path)
{
    CairoFileCanvas canvas(width, height, kind, path);
    draw_scene(canvas);
    canvas.save();
}

TEST(CairoCanvasOutputTest, SvgRendersLikeThePng)
{
    ASSERT_EQ(std::system("command -v rsvg-convert > /dev/null 2>&1"), 0)
        << "rsvg-convert is not installed (scripts/install-deps.sh installs it)";
    const auto png = output_path("scene.png");
    const auto svg = output_path("scene.svg");
    const auto svg_rendered = output_path("scene-svg.png");
    draw_scene_to(OutputKind::png, png);
    draw_scene_to(OutputKind::svg, svg);
    // Rendered at the scene's own size so that the pixels of both pictures line up; the quotes
    // keep a path with spaces in one piece.
    const std::string command = "rsvg-convert -w " + std::to_string(width) + " -h " + std::to_string(height) + " -o '" +
                                svg_rendered.string() + "' '" + svg.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const PngImage from_png(png);
    const PngImage from_svg(svg_rendered);
    ASSERT_EQ(from_svg.width(), width);
    ASSERT_EQ(from_svg.height(), height);
    // (20, 20) lies inside the first box, which spans 5 to 37 and has fill style 0.
    EXPECT_EQ(from_svg.pixel(20, 20), blue) << "the SVG lacks the drawing";
    // Antialiasing may differ at edges; a missing or misplaced shape costs far more.
    EXPECT_LT(mean_difference(from_png, from_svg), 1.0);
}

TEST(CairoCanvasOutputTest, PdfIsAPdfDocument)
{
    const auto pdf = output_path("scene.pdf");
    draw_scene_to(OutputKind::pdf, pdf);
    const std::string text = contents_of(pdf);
    EXPECT_EQ(text.substr(0, 5), "%PDF-");
    // The end mark shows that the document was finished and not just begun.
    EXPECT_NE(text.find("%%EOF"), std::string::npos);
}

} // namespace
} // namespace vellum::testing
