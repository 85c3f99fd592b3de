#include "vellum/editor/layered_painter.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/editor/editor_fixture.h"
#include "tests/support/recording_canvas.h"
#include "vellum/canvas/cairo_canvas.h"
#include "vellum/canvas/cairo_handles.h"
#include "vellum/editor/drawing.h"
#include "vellum/editor/editor.h"

namespace vellum::testing {
namespace {

using editor::Editor;
using editor::LayeredPainter;
using editor::StyleProperty;
using editor::Tool;

constexpr int width = 240;
constexpr int height = 160;

// The pixels of one frame, drawn by draw onto a fresh surface of the window's size.
template <class Draw>
std::vector<unsigned char> frame(Draw&& draw)
{
    const SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    {
        const ContextHandle context(cairo_create(surface.get()));
        draw(context.get());
    }
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    return {data, data + static_cast<size_t>(cairo_image_surface_get_stride(surface.get())) * height};
}

std::vector<unsigned char> painted_directly(Editor& editor)
{
    return frame([&](cairo_t* context) {
        CairoCanvas canvas(context, editor.view().view());
        editor.paint(canvas);
    });
}

// Five filled boxes that overlap, each pen its own colour; the middle one selected.
void overlapping_boxes(Editor& editor)
{
    editor.set_property(StyleProperty::fill_style, 0);
    editor.set_tool(Tool::rectangle);
    for (int i = 0; i < 5; ++i) {
        editor.set_property(StyleProperty::fill_colour, 0x202020 * (i + 1));
        drag(editor, 20 + 30 * i, 20 + 15 * i, 90 + 30 * i, 90 + 15 * i);
    }
    editor.set_tool(Tool::select);
    click(editor, 95, 80);
}

TEST(LayeredPainterTest, ADragFrameComposedFromLayersShowsWhatAWholePaintShows)
{
    Editor editor(width, height);
    overlapping_boxes(editor);
    ASSERT_EQ(editor.drawing().selection(), editor.drawing().shapes()[2]);
    LayeredPainter painter;
    editor.press(95, 80);
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        editor.motion(95 + 9 * step, 80 - 4 * step);
        EXPECT_EQ(frame([&](cairo_t* context) { painter.paint(editor, context); }), painted_directly(editor));
        // The layers are drawn at the first step and kept.
        EXPECT_EQ(painter.composed(), step > 1);
    }
    // A scroll changes what the layers hold: drawn again.
    editor.scroll_by(5, 0);
    EXPECT_EQ(frame([&](cairo_t* context) { painter.paint(editor, context); }), painted_directly(editor));
    EXPECT_FALSE(painter.composed());
    editor.release(135, 60);
    EXPECT_EQ(frame([&](cairo_t* context) { painter.paint(editor, context); }), painted_directly(editor));
    EXPECT_FALSE(painter.composed());
}

TEST(LayeredPainterTest, APaintDrawsOnlyTheShapesThatMeetTheWindowInTheirOrder)
{
    Editor editor(width, height);
    editor.set_tool(Tool::line);
    for (int pen = 1; pen <= 4; ++pen) {
        editor.set_property(StyleProperty::fore_colour, pen);
        drag(editor, 60 * pen - 40, 20, 60 * pen - 10, 120);
    }
    // Zoomed in round the second line: the first and fourth are out of sight, the third reaches in.
    editor.zoom_at(3, 110, 70);
    const auto pens = drawn_pens(editor);
    EXPECT_EQ(pens, (std::vector<int32_t>{2, 3}));
    editor.scroll_by(-1000, 0);
    EXPECT_TRUE(drawn_pens(editor).empty());
}

} // namespace
} // namespace vellum::testing
