// The editor's own costs, side by side with what they stand on.
//
// A frame: the editor's paint of a loaded drawing (Redraw through the
// picture's object model, each shape's calls by name on the editor's
// automation canvas object, the relay, the Cairo canvas) onto an image
// surface of the window's size, against the same shapes drawn with Cairo
// directly through the same view.
//
// An Open: the load and the listing of the loaded shapes, against the
// load alone.
//
// A pointer motion during a drag, without drawing: the editor library's
// work per motion event, moving the selection through its dual interface
// or following a shape tool's drag, in a drawing of 10,000 shapes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cairo.h>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/direct_drawing.h"
#include "bench/mixed_drawing.h"
#include "bench/saved_picture.h"
#include "bench/side_by_side.h"
#include "canvas/cairo_canvas.h"
#include "conversions/text.h"
#include "document/picture.h"
#include "editor/drawing.h"
#include "editor/editor.h"
#include "tests/support/scratch_folder.h"

namespace vellum::bench {
namespace {

constexpr int window_width = 900;
constexpr int window_height = 640;

// An editor that has opened a file of the mixed drawing, fitted to its window.
std::unique_ptr<editor::Editor> editor_with(const std::vector<PlainShape>& shapes)
{
    const testing::ScratchFolder folder("bench");
    const std::string file = folder.path_of("editor.vlp").string();
    vl_Picture picture;
    add_shapes(picture, shapes);
    picture.DataSave(utf16_from_utf8(file), u"editor.vlp");
    auto editor = std::make_unique<editor::Editor>(window_width, window_height);
    editor->open(file);
    return editor;
}

// A point that hits the shape, in canvas units.
std::array<float, 2> point_on(const PlainShape& shape)
{
    const auto& g = shape.geometry;
    if (shape.kind == Kind::circle || shape.kind == Kind::line)
        return {g[0], g[1]};
    return {(g[0] + g[2]) / 2, (g[1] + g[3]) / 2};
}

class Surface {
public:
    Surface() : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, window_width, window_height)) {}
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface() { cairo_surface_destroy(surface_); }

    // A new context for one frame, as a window's draw handler gets one.
    template <class Draw>
    void frame(Draw&& draw)
    {
        cairo_t* context = cairo_create(surface_);
        draw(context);
        cairo_destroy(context);
        cairo_surface_flush(surface_);
    }

    std::vector<unsigned char> pixels() const
    {
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        return {data, data + static_cast<size_t>(cairo_image_surface_get_stride(surface_)) * window_height};
    }

private:
    cairo_surface_t* surface_;
};

void BM_EditorFrameVsCairo(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    const std::vector<PlainShape> shapes = mixed_shapes(count);
    const auto editor = editor_with(shapes);
    const CanvasView view = editor->view().view();
    Surface surface;
    const auto editor_frame = [&] {
        surface.frame([&](cairo_t* context) {
            CairoCanvas canvas(context, view);
            editor->paint(canvas);
        });
    };
    const auto direct_frame = [&] {
        surface.frame([&](cairo_t* context) { draw_all_directly(context, shapes, view); });
    };
    // Both sides must draw the same pixels for the ratio to mean anything.
    editor_frame();
    const std::vector<unsigned char> drawn = surface.pixels();
    direct_frame();
    const std::vector<unsigned char> direct = surface.pixels();
    size_t differing = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        differing += drawn[i] != direct[i] ? 1 : 0;
    side_by_side(state, count, editor_frame, direct_frame, "cairo");
    state.counters["differing_bytes"] = static_cast<double>(differing);
    state.counters["frame_ms"] = state.counters["ns_per_item"] * count / 1e6;
}

BENCHMARK(BM_EditorFrameVsCairo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Opening a file in the editor library, the load and the listing of its
// shapes through the object model (no drawing), against the core's
// DataLoad of the same file alone.
void BM_EditorOpenVsDataLoad(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    const SavedPicture saved(count);
    const std::u16string path = utf16_from_utf8(saved.path);
    const auto relay = std::make_shared<editor::CanvasRelay>();
    size_t listed = 0;
    size_t loaded = 0;
    side_by_side(
        state, count,
        [&] {
            std::u16string messages;
            const auto drawing = editor::Drawing::loaded(relay, saved.path, messages);
            listed = drawing.shapes().size();
        },
        [&] {
            vl_Picture picture;
            picture.DataLoad(path, u"");
            loaded = picture.shapes().size();
        },
        "data_load");
    if (listed != static_cast<size_t>(count) || loaded != static_cast<size_t>(count))
        state.SkipWithError("a side did not end with every shape");
}

BENCHMARK(BM_EditorOpenVsDataLoad)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_EditorMoveDragMotion(benchmark::State& state)
{
    const std::vector<PlainShape> shapes = mixed_shapes(static_cast<int>(state.range(0)));
    const auto editor = editor_with(shapes);
    // The top shape, whatever lies below it.
    const auto [X, Y] = point_on(shapes.back());
    const double x = editor->view().pointer_x(X);
    const double y = editor->view().pointer_y(Y);
    editor->press(x, y);
    if (!editor->has_selection())
        state.SkipWithError("nothing was picked");
    int64_t step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(editor->motion(x + 10 + (step & 63), y + 10 + (step & 31)));
        ++step;
    }
    // The motions moved the shape: the release keeps one edit of it.
    editor->release(x + 20, y + 20);
    state.counters["moved"] = editor->can_undo() ? 1 : 0;
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(shapes.back().kind == Kind::circle || shapes.back().kind == Kind::line ? "coordinate attributes"
                                                                                          : "SetCoordinates");
}

BENCHMARK(BM_EditorMoveDragMotion)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_EditorToolDragMotion(benchmark::State& state)
{
    const auto editor = editor_with(mixed_shapes(static_cast<int>(state.range(0))));
    editor->set_tool(editor::Tool::rectangle);
    editor->press(100, 100);
    int64_t step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(editor->motion(110 + (step & 63), 110 + (step & 31)));
        ++step;
    }
    editor->cancel();
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_EditorToolDragMotion)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vellum::bench
