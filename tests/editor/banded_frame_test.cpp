#include "vellum/editor/banded_frame.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/editor/editor_fixture.h"
#include "tests/support/raised_by.h"
#include "vellum/canvas/cairo_canvas.h"
#include "vellum/canvas/cairo_handles.h"
#include "vellum/editor/editor.h"
#include "vellum/editor/frame_calls.h"
#include "vellum/editor/layered_painter.h"
#include "vellum/tokens/error_codes.h"

namespace vellum::testing {
namespace {

using editor::Editor;
using editor::FrameCalls;
using editor::LayeredPainter;

constexpr int width = 240;
constexpr int height = 160;

// Every look a pen and fill can have, shapes across the bands' edges and
// past the window's, one of them selected.
constexpr const char* drawing =
    "Rectangle(X1(0)Y1(0)X2(3000)Y2(2000)FillColor(255)FillStyle(0)DrawWidth(3))\r\n"
    "Ellipse(X1(500)Y1(300)X2(2500)Y2(1800)FillColor(65280)FillStyle(4)DrawStyle(1))\r\n"
    "Circle(X0(1500)Y0(1000)Radius(700)ForeColor(16711680)DrawStyle(6)DrawWidth(5))\r\n"
    "Line(X1(-500)Y1(2200)X2(3500)Y2(-300)DrawStyle(3))\r\n"
    "Rectangle(X1(200)Y1(1300)X2(2900)Y2(1450)FillStyle(7)DrawStyle(2))\r\n"
    "Ellipse(X1(1000)Y1(100)X2(1300)Y2(1900)FillColor(12632256)FillStyle(0)DrawWidth(2))\r\n";

// The pixels of one frame drawn by draw on a fresh surface of the window's size at the scale.
template <class Draw>
std::vector<unsigned char> frame(cairo_format_t format, double scale, Draw&& draw)
{
    const SurfaceHandle surface(
        cairo_image_surface_create(format, static_cast<int>(width * scale), static_cast<int>(height * scale)));
    cairo_surface_set_device_scale(surface.get(), scale, scale);
    {
        const ContextHandle context(cairo_create(surface.get()));
        draw(context.get());
    }
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    return {data, data + static_cast<size_t>(cairo_image_surface_get_stride(surface.get())) *
                             static_cast<size_t>(height * scale)};
}

// Where two frames' bytes differ: how many, and the row of the first; empty for none.
std::string difference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, double scale)
{
    size_t count = 0;
    size_t first = a.size();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) {
            first = std::min(first, i);
            ++count;
        }
    }
    if (count == 0 && a.size() == b.size())
        return {};
    const size_t stride = a.size() / static_cast<size_t>(height * scale);
    return std::to_string(count) + " bytes, the first in row " + std::to_string(first / stride) + " column " +
           std::to_string(first % stride / 4);
}

TEST(BandedFrameTest, AFrameDrawnInBandsHasThePixelsOfOneDrawnWhole)
{
    Editor editor(width, height);
    editor.open(scratch_file("bands.vlp", drawing));
    click(editor, 60, 40);
    ASSERT_TRUE(editor.has_selection());
    const struct {
        double zoom;
        bool banded;
    } views[] = {
        {1, true},
        // The shapes reach past the window on every side, not far.
        {5, true},
        // So far past that a band would cut them as the whole window would not.
        {40, false},
    };
    for (const auto& view : views) {
        editor.fit();
        editor.zoom(view.zoom);
        for (const cairo_format_t format : {CAIRO_FORMAT_ARGB32, CAIRO_FORMAT_RGB24}) {
            for (const double scale : {1.0, 2.0}) {
                const std::vector<unsigned char> whole = frame(format, scale, [&](cairo_t* context) {
                    CairoCanvas canvas(context, editor.view().view());
                    editor.paint(canvas);
                });
                for (const int bands : {2, 3, 5}) {
                    SCOPED_TRACE("zoom " + std::to_string(view.zoom) + ", format " + std::to_string(format) +
                                 ", scale " + std::to_string(scale) + ", " + std::to_string(bands) + " bands");
                    LayeredPainter painter(bands);
                    EXPECT_EQ(
                        difference(frame(format, scale, [&](cairo_t* context) { painter.paint(editor, context); }),
                            whole, scale),
                        "");
                    EXPECT_EQ(painter.bands_drawn(), view.banded ? bands : 1);
                }
            }
        }
    }
}

TEST(BandedFrameTest, KeptCallsAnswerAndRefuseAsACairoCanvas)
{
    FrameCalls calls;
    EXPECT_EQ(std::get<int32_t>(calls.ForeColor()), 0);
    calls.ForeColor(0x123456);
    EXPECT_EQ(std::get<int32_t>(calls.ForeColor()), 0x123456);
    // A host's own value, which a Cairo canvas cannot read; refused when the call is made.
    const CanvasValue host_own(std::make_shared<const HostValue>());
    EXPECT_EQ(raised_by([&] { calls.Line(6, 0, 0, 10, 10, host_own); }).number(), errors::type_mismatch);
    EXPECT_EQ(raised_by([&] { calls.Circle(2, 5, 5, 5, host_own, not_given(), not_given(), not_given()); }).number(),
        errors::type_mismatch);
    EXPECT_EQ(raised_by([&] { calls.Circle(256, 5, 5, 5, not_given(), not_given(), not_given(), host_own); }).number(),
        errors::type_mismatch);
    EXPECT_EQ(raised_by([&] { calls.Line(6, 0, 0, 10, 10, CanvasValue(4.0e10f)); }).number(), errors::overflow);
    // What the flags leave out is not looked at, nor are start and end.
    EXPECT_NO_THROW(calls.Circle(0, 5, 5, 5, host_own, host_own, host_own, host_own));
}

} // namespace
} // namespace vellum::testing
