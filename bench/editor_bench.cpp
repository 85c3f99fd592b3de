// The editor's own costs, side by side with what they stand on.
//
// A frame: the editor's paint of a loaded drawing (Redraw through the
// picture's object model, each shape's calls by name on the editor's
// automation canvas object, the relay, the Cairo canvas) onto an image
// surface of the window's size, against the same shapes drawn with Cairo
// directly through the same view.
//
// A drag step's frame in a drawing of 100,000 shapes, all in sight: the
// shapes below and above the dragged one composed from kept layers, against
// a whole repaint of the same view through Redraw, as every frame was before.
//
// A frame zoomed in so that a tenth of the drawing's area shows: the shapes
// that meet the window drawn through their own Draw, their calls kept and
// rasterised in bands on threads of their own (`bands` of them), against
// the same shapes drawn whole through Redraw at that view.
//
// Both in a drawing of small shapes, each in a cell of a grid (a drawing
// of large overlapping filled shapes is all fill, whatever the editor does).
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
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "bench/direct_drawing.h"
#include "bench/mixed_drawing.h"
#include "bench/saved_picture.h"
#include "bench/side_by_side.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/scratch_folder.h"
#include "vellum/canvas/cairo_canvas.h"
#include "vellum/conversions/text.h"
#include "vellum/document/picture.h"
#include "vellum/editor/drawing.h"
#include "vellum/editor/editor.h"
#include "vellum/editor/layered_painter.h"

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

// The same shapes in a picture of their own, drawn whole through Redraw
// on the editor's kind of canvas (its automation canvas object over a
// Cairo canvas), as the editor painted every frame before it culled and
// kept layers.
class FullRedraw {
public:
    explicit FullRedraw(const std::vector<PlainShape>& shapes)
        : relay_(std::make_shared<editor::CanvasRelay>())
        , drawing_(relay_)
    {
        for (const PlainShape& shape : shapes) {
            const auto& g = shape.geometry;
            const editor::ShapeKind kind = shape.kind == Kind::circle      ? editor::ShapeKind::circle
                                           : shape.kind == Kind::line      ? editor::ShapeKind::line
                                           : shape.kind == Kind::rectangle ? editor::ShapeKind::rectangle
                                                                           : editor::ShapeKind::ellipse;
            const editor::ShapeGeometry geometry = kind == editor::ShapeKind::circle
                                                       ? editor::ShapeGeometry{kind, g[0], g[1], g[0], g[1], g[2]}
                                                       : editor::ShapeGeometry{kind, g[0], g[1], g[2], g[3]};
            drawing_.make(geometry, editor::ShapeStyle{shape.fore_colour, shape.fill_colour, shape.fill_style,
                                        shape.draw_style, shape.draw_width});
        }
    }

    void frame(cairo_t* context, const CanvasView& view)
    {
        CairoCanvas canvas(context, view);
        const editor::RelayTarget target(*relay_, canvas);
        drawing_.redraw();
    }

private:
    std::shared_ptr<editor::CanvasRelay> relay_;
    editor::Drawing drawing_;
};

// One loaded editor a size for the benchmarks that share it, since a load
// of 100,000 shapes takes seconds; each leaves it as it found it.
editor::Editor& shared_editor(const std::vector<PlainShape>& shapes)
{
    static std::map<size_t, std::unique_ptr<editor::Editor>> editors;
    auto& editor = editors[shapes.size()];
    if (editor == nullptr)
        editor = editor_with(shapes);
    editor->fit();
    return *editor;
}

void BM_EditorDragFrameVsFullRedraw(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    const std::vector<PlainShape> shapes = small_shapes(count);
    editor::Editor& editor = shared_editor(shapes);
    const auto [X, Y] = point_on(shapes.back());
    const double x = editor.view().pointer_x(X);
    const double y = editor.view().pointer_y(Y);
    editor.press(x, y);
    if (!editor.moving_range() && !editor.has_selection())
        state.SkipWithError("nothing was picked");
    Surface surface;
    editor::LayeredPainter painter;
    int64_t step = 0;
    const auto drag_frame = [&] {
        editor.motion(x + 10 + (step & 15), y + 10 + (step & 7));
        ++step;
        surface.frame([&](cairo_t* context) { painter.paint(editor, context); });
    };
    FullRedraw full(shapes);
    const auto full_frame = [&] {
        surface.frame([&](cairo_t* context) { full.frame(context, editor.view().view()); });
    };
    // The layers are drawn at the first step; the figures are of the steps after it.
    drag_frame();
    side_by_side(state, 1, drag_frame, full_frame, "full_redraw");
    state.counters["composed"] = painter.composed() ? 1 : 0;
    editor.cancel();
    editor.cancel();
}

BENCHMARK(BM_EditorDragFrameVsFullRedraw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_EditorZoomedFrameVsFullRedraw(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    const std::vector<PlainShape> shapes = small_shapes(count);
    editor::Editor& editor = shared_editor(shapes);
    // Zoomed round the middle until the window holds a tenth of the drawing's area.
    const double side = std::ceil(std::sqrt(static_cast<double>(count))) * 100;
    const double units_per_pixel =
        std::sqrt(side * side / 10 / (editor.view().width() * static_cast<double>(editor.view().height())));
    editor.zoom(editor.view().view().units_per_pixel / units_per_pixel);
    const CanvasView view = editor.view().view();
    Surface surface;
    editor::LayeredPainter painter;
    FullRedraw full(shapes);
    // The first frame after a load reads each shape's place once; the figures are of the frames after it.
    const auto first = std::chrono::steady_clock::now();
    surface.frame([&](cairo_t* context) { painter.paint(editor, context); });
    state.counters["first_frame_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
    testing::RecordingCanvas recorded;
    editor.paint(recorded);
    state.counters["shapes_drawn"] = static_cast<double>(std::ranges::count_if(recorded.calls,
        [](const std::string& call) { return call.starts_with("Line(") || call.starts_with("Circle("); }));
    side_by_side(
        state, 1, [&] { surface.frame([&](cairo_t* context) { painter.paint(editor, context); }); },
        [&] { surface.frame([&](cairo_t* context) { full.frame(context, view); }); }, "full_redraw");
    state.counters["bands"] = painter.bands_drawn();
    editor.fit();
}

BENCHMARK(BM_EditorZoomedFrameVsFullRedraw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
