/*
 * Draws small scenes onto an 80-pixel PNG canvas and compares chosen pixels with expected colours.
 * A drawing is a function that sets pens and fills and calls shapes; rendered() runs it on a new
 * canvas, saves the file and reads it back, so the checks see what reached the file. One table
 * covers fills, hatches, outlines, ellipses and scale, each case with its own probes. Dashes are
 * checked by counting background pixels along a segment, and colour arguments by passing the same
 * red in several number types.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "tests/canvas/canvas_calls.h"
#include "tests/canvas/png_image.h"
#include "vellum/canvas/cairo_file_canvas.h"

namespace vellum::testing {
namespace {

constexpr int size = 80;
// Antialiased diagonal hatch lines cover their pixels to about 90 %.
constexpr int colour_tolerance = 40;

using Drawing = std::function<void(CairoFileCanvas&)>;

// Calls within one test write to the same file, since its name depends on the test and the tag.
// Earlier images stay valid because PngImage copies the pixels into memory before the next call
// overwrites the file.
PngImage rendered(const Drawing& draw, double units_per_pixel = CairoFileCanvas::default_units_per_pixel)
{
    const auto path = output_path("render.png");
    CairoFileCanvas canvas(size, size, OutputKind::png, path, units_per_pixel);
    draw(canvas);
    canvas.save();
    return PngImage(path);
}

struct Probe {
    int x;
    int y;
    int32_t colour;
};

// A probe fails as soon as one channel is off by more than the tolerance, since channel_distance
// gives the largest channel difference. The remaining probes are still checked after a failure.
void expect_pixels(const PngImage& image, const std::vector<Probe>& probes)
{
    for (const Probe& probe : probes)
        EXPECT_LE(channel_distance(image.pixel(probe.x, probe.y), probe.colour), colour_tolerance)
            << std::hex << "pixel (" << std::dec << probe.x << ", " << probe.y << ") is " << std::hex
            << image.pixel(probe.x, probe.y) << ", expected " << probe.colour;
}

Drawing filled_box(int32_t fill_style, int32_t fill_colour = red)
{
    // Captured by value, because the drawing runs after filled_box has returned.
    return [=](CairoFileCanvas& canvas) {
        canvas.FillStyle(fill_style);
        canvas.FillColor(fill_colour);
        box(canvas, 4, 4, 60, 60);
    };
}

struct RenderCase {
    const char* name;
    Drawing draw;
    std::vector<Probe> probes;
    double units_per_pixel = CairoFileCanvas::default_units_per_pixel;
};

TEST(CairoCanvasRenderTest, DrawsWhatTheSettingsSay)
{
    const RenderCase cases[] = {
        {"solid fill inside a black outline", filled_box(0),
            {{30, 30, red}, {4, 30, black}, {2, 2, white}, {62, 62, white}}},
        {"transparent fill shows the background",
            [](CairoFileCanvas& canvas) {
                // Setting the background repaints nothing by itself; Cls brings it onto the page
                // before the box is drawn.
                canvas.set_background(green);
                canvas.Cls();
                filled_box(1)(canvas);
            },
            {{30, 30, green}, {4, 30, black}}},
        {"fill style unknown draws transparent", filled_box(99), {{30, 30, white}}},
        {"horizontal hatch alternates down a column", filled_box(2),
            {{30, 16, red}, {30, 20, white}, {30, 24, red}, {41, 16, red}, {41, 20, white}}},
        {"vertical hatch alternates along a row", filled_box(3),
            {{16, 30, red}, {20, 30, white}, {24, 30, red}, {16, 41, red}, {20, 41, white}}},
        {"upward diagonal hatch", filled_box(4), {{22, 18, red}, {26, 22, red}, {18, 18, white}, {24, 20, white}}},
        {"downward diagonal hatch", filled_box(5), {{18, 18, red}, {22, 22, red}, {22, 18, white}, {20, 24, white}}},
        {"cross hatch", filled_box(6), {{16, 20, red}, {20, 16, red}, {20, 20, white}, {22, 18, white}}},
        {"diagonal cross hatch", filled_box(7), {{22, 18, red}, {18, 18, red}, {20, 24, white}, {16, 20, white}}},
        {"the top shape covers the one below",
            [](CairoFileCanvas& canvas) {
                canvas.FillStyle(0);
                canvas.FillColor(red);
                box(canvas, 10, 10, 40, 40);
                canvas.FillColor(blue);
                box(canvas, 25, 25, 55, 55);
            },
            {{15, 15, red}, {32, 32, blue}, {50, 50, blue}}},
        {"Cls paints over everything with the background",
            [](CairoFileCanvas& canvas) {
                // The probe at (4, 30) was on the black outline, so it shows that Cls covers pens
                // as well as fills.
                filled_box(0)(canvas);
                canvas.set_background(blue);
                canvas.Cls();
            },
            {{30, 30, blue}, {4, 30, blue}}},
        {"aspect 0.5 is twice as wide as high",
            [](CairoFileCanvas& canvas) {
                canvas.FillStyle(0);
                canvas.FillColor(red);
                // The radius is the longer half-axis: 30 across and 30 * 0.5 = 15 down. So (40,
                // 52), 12 below the centre, is filled and (40, 58), 18 below, is not.
                ellipse(canvas, 40, 40, 30, 0.5F);
            },
            {{14, 40, red}, {66, 40, red}, {40, 28, red}, {40, 52, red}, {74, 40, white}, {40, 58, white},
                {40, 22, white}}},
        {"aspect 2 is twice as high as wide",
            [](CairoFileCanvas& canvas) {
                canvas.FillStyle(0);
                canvas.FillColor(red);
                // Here the 30 runs down and 30 / 2 = 15 across, so (52, 40) is filled and (58, 40)
                // is not.
                ellipse(canvas, 40, 40, 30, 2.0F);
            },
            {{40, 14, red}, {40, 66, red}, {28, 40, red}, {52, 40, red}, {40, 74, white}, {58, 40, white}}},
        {"circle outlined in the colour given",
            [](CairoFileCanvas& canvas) {
                canvas.DrawWidth(3);
                circle(canvas, 40, 40, 20, blue);
            },
            {{60, 40, blue}, {40, 20, blue}, {40, 40, white}, {64, 40, white}}},
        {"circle without the colour flag takes the fore colour",
            [](CairoFileCanvas& canvas) {
                canvas.DrawWidth(3);
                canvas.ForeColor(green);
                // Flags of 0 leave the blue argument unread, where circle() passes 2 to have it
                // used.
                canvas.Circle(0, units(40), units(40), units(20), CanvasValue(blue), not_given(), not_given(),
                    not_given());
            },
            {{60, 40, green}, {40, 60, green}}},
        {"negative radius draws its magnitude",
            [](CairoFileCanvas& canvas) {
                canvas.DrawWidth(3);
                circle(canvas, 40, 40, -20, blue);
            },
            {{60, 40, blue}, {40, 40, white}}},
        {"width 1 segment", [](CairoFileCanvas& canvas) { segment(canvas, 10, 40, 70, 40); },
            {{40, 40, black}, {40, 41, white}, {40, 39, white}}},
        {"width 0 or less draws 1 pixel",
            [](CairoFileCanvas& canvas) {
                canvas.DrawWidth(0);
                segment(canvas, 10, 30, 70, 30);
                canvas.DrawWidth(-4);
                segment(canvas, 10, 50, 70, 50);
            },
            {{40, 30, black}, {40, 31, white}, {40, 50, black}, {40, 51, white}}},
        {"DrawWidth grows the stroke",
            [](CairoFileCanvas& canvas) {
                canvas.DrawWidth(9);
                // Nine rows centred on row 40 are rows 36 to 44, the two outermost of which are
                // probed.
                segment(canvas, 10, 40, 70, 40, red);
            },
            {{40, 36, red}, {40, 44, red}, {40, 46, white}, {40, 34, white}}},
        {"transparent pen draws no outline",
            [](CairoFileCanvas& canvas) {
                // The style stays set for both shapes, as filled_box changes only the fill. A
                // visible 5-pixel pen on column 4 would reach column 2, which must stay white.
                canvas.DrawStyle(5);
                canvas.DrawWidth(5);
                filled_box(0)(canvas);
                segment(canvas, 10, 70, 70, 70);
            },
            {{30, 30, red}, {2, 30, white}, {40, 70, white}}},
        {"inside pen stays inside the box",
            [](CairoFileCanvas& canvas) {
                canvas.DrawStyle(6);
                canvas.DrawWidth(5);
                // The pen is moved inwards to cover columns 10 to 14, so 8 and 16 stay white.
                box(canvas, 10, 10, 50, 50);
            },
            {{8, 30, white}, {11, 30, black}, {14, 30, black}, {16, 30, white}, {30, 14, black}, {30, 30, white}}},
        {"centred pen of the same width reaches outside",
            [](CairoFileCanvas& canvas) {
                canvas.DrawWidth(5);
                // Centred on column 10, the same pen covers columns 8 to 12.
                box(canvas, 10, 10, 50, 50);
            },
            {{8, 30, black}, {12, 30, black}}},
        {"inside pen stays inside the ellipse",
            [](CairoFileCanvas& canvas) {
                canvas.DrawStyle(6);
                canvas.DrawWidth(5);
                // The circle's right edge is at 60; a centred pen would also colour column 62,
                // which must stay white here.
                circle(canvas, 40, 40, 20, black);
            },
            {{62, 40, white}, {59, 40, black}, {56, 40, black}, {54, 40, white}, {40, 24, black}}},
        {"units per pixel scale the coordinates",
            [](CairoFileCanvas& canvas) {
                canvas.FillStyle(0);
                canvas.FillColor(red);
                // Called directly because box() multiplies by the default scale. At 1 unit per
                // pixel these coordinates are pixels.
                canvas.Line(22, 10, 10, 20, 20, CanvasValue(int32_t{blue}));
            },
            {{15, 15, red}, {10, 15, blue}, {25, 25, white}}, 1.0},
    };
    for (const RenderCase& test : cases) {
        SCOPED_TRACE(test.name);
        expect_pixels(rendered(test.draw, test.units_per_pixel), test.probes);
    }
}

// Counts background pixels along the middle of a horizontal segment.
int gaps_in_segment(int32_t draw_style, int16_t draw_width)
{
    // The count starts and stops two pixels inside the ends at 10 and 70, so the way the line ends
    // does not matter. Only pure white counts as a gap; a partly covered pixel does not.
    const PngImage image = rendered([=](CairoFileCanvas& canvas) {
        canvas.DrawStyle(draw_style);
        canvas.DrawWidth(draw_width);
        segment(canvas, 10, 40, 70, 40);
    });
    int gaps = 0;
    for (int x = 12; x <= 68; ++x)
        gaps += image.pixel(x, 40) == white ? 1 : 0;
    return gaps;
}

TEST(CairoCanvasRenderTest, DashesLeaveGapsOnlyOneDotWide)
{
    // Styles 1 to 4 are dashed at a width of 1, and a width of 0 counts as 1. The wider pens tried
    // come out solid, as do styles 0, 6 and the unknown 42.
    const struct {
        int32_t draw_style;
        int16_t draw_width;
        bool gaps;
    } cases[] = {
        {0, 1, false},
        {1, 1, true},
        {2, 1, true},
        {3, 1, true},
        {4, 1, true},
        {1, 0, true},
        {1, 2, false},
        {4, 3, false},
        {6, 1, false},
        {42, 1, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(::testing::Message() << "draw style " << test.draw_style << ", width " << test.draw_width);
        EXPECT_EQ(gaps_in_segment(test.draw_style, test.draw_width) > 0, test.gaps);
    }
}

TEST(CairoCanvasRenderTest, ColourArgumentsOfAnyNumberType)
{
    // The last one has bits above the colour's three bytes, which are let go.
    const CanvasValue colours[] = {CanvasValue(int32_t{red}), CanvasValue(int16_t{0xFF}), CanvasValue(255.0F),
        CanvasValue(static_cast<int32_t>(0xFF0000FFu))};
    for (const CanvasValue& colour : colours) {
        SCOPED_TRACE(::testing::Message() << "alternative " << colour.index());
        const PngImage image = rendered([&](CairoFileCanvas& canvas) {
            canvas.DrawWidth(5);
            // segment() takes an int32_t and would wrap it again, losing the number type under
            // test, so Line is called directly.
            canvas.Line(6, units(10), units(40), units(70), units(40), colour);
        });
        expect_pixels(image, {{40, 40, red}});
    }
}

} // namespace
} // namespace vellum::testing
