#include "vellum/canvas/cairo_canvas.h"

#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include "tests/canvas/canvas_calls.h"
#include "tests/support/raised_by.h"
#include "vellum/tokens/error_codes.h"

namespace vellum::testing {
namespace {

constexpr int side = 60;

// The pixels of an image surface that the drawing was made on through the view.
std::vector<uint32_t> drawn_through(CanvasView view, const std::function<void(Canvas&)>& draw)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
    cairo_t* context = cairo_create(surface);
    {
        CairoCanvas canvas(context, view);
        canvas.Cls();
        draw(canvas);
    }
    cairo_destroy(context);
    cairo_surface_flush(surface);
    std::vector<uint32_t> pixels(side * side);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < side; ++y) {
        std::memcpy(&pixels[y * side], data + y * stride, side * sizeof(uint32_t));
    }
    cairo_surface_destroy(surface);
    for (uint32_t& pixel : pixels) {
        pixel &= 0xFFFFFF;
    }
    return pixels;
}

// Solid red box with a 1-pixel black pen, and a cross-hatched blue circle.
void scene(Canvas& canvas)
{
    canvas.FillStyle(0);
    canvas.FillColor(red);
    box(canvas, 5, 5, 25, 20);
    canvas.FillStyle(6);
    canvas.FillColor(blue);
    circle(canvas, 35, 35, 20, black);
}

TEST(CairoCanvasViewTest, AnOriginScrollsTheDrawingHatchesIncluded)
{
    // A view 7 pixels right and 3 down shows each pixel 7 and 3 pixels
    // further on; hatches keep to the canvas, so they move with the shapes.
    constexpr int dx = 7;
    constexpr int dy = 3;
    const auto scrolled = drawn_through({units(dx), units(dy), 15}, scene);
    const auto plain = drawn_through({}, scene);
    int differing = 0;
    for (int y = 0; y + dy < side; ++y) {
        for (int x = 0; x + dx < side; ++x) {
            differing += scrolled[y * side + x] != plain[(y + dy) * side + x + dx] ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_NE(scrolled, plain);
}

TEST(CairoCanvasViewTest, TheScaleZooms)
{
    // At 7.5 units a pixel the box of pixels 5 to 20 at 15 units covers pixels 10 to 40.
    const auto zoomed = drawn_through({0, 0, 7.5}, [](Canvas& canvas) {
        canvas.FillStyle(0);
        canvas.FillColor(red);
        box(canvas, 5, 5, 20, 20, red);
    });
    EXPECT_EQ(zoomed[12 * side + 12], static_cast<uint32_t>(0xFF0000)); // red, as Cairo's xRGB
    EXPECT_EQ(zoomed[38 * side + 38], static_cast<uint32_t>(0xFF0000));
    EXPECT_EQ(zoomed[45 * side + 45], static_cast<uint32_t>(0xFFFFFF));
    EXPECT_EQ(zoomed[7 * side + 7], static_cast<uint32_t>(0xFFFFFF));
}

TEST(CairoCanvasViewTest, NoContextOrNoScaleIsAnInvalidArgument)
{
    CairoCanvas canvas;
    canvas.ForeColor(red);
    EXPECT_EQ(raised_by([&] { canvas.Cls(); }).number(), errors::invalid_argument);
    EXPECT_EQ(raised_by([&] { box(canvas, 1, 1, 5, 5); }).number(), errors::invalid_argument);
    for (double scale :
        {0.0, -1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(scale);
        EXPECT_EQ(raised_by([&] { canvas.set_view({0, 0, scale}); }).number(), errors::invalid_argument);
    }
    EXPECT_EQ(canvas.view(), CanvasView{});
}

TEST(CairoCanvasViewTest, PointerPositionsConvertBothWays)
{
    const CanvasView view{-300, 450, 2.5};
    for (double x : {-10.0, 0.0, 0.5, 123.25}) {
        EXPECT_DOUBLE_EQ(view.pixel_x(view.canvas_x(x)), x);
        EXPECT_DOUBLE_EQ(view.pixel_y(view.canvas_y(x)), x);
    }
    // The origin lies at the centre of the top-left pixel.
    EXPECT_DOUBLE_EQ(view.canvas_x(0.5), -300);
    EXPECT_DOUBLE_EQ(view.canvas_y(0.5), 450);
}

} // namespace
} // namespace vellum::testing
