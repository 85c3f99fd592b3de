// Redraw of mixed shapes on the Cairo canvas, to PNG and to SVG, against
// the same shapes drawn with Cairo directly from plain structs: the same
// paths, fills, hatches and pens, without the shapes, the canvas interface
// or its argument values. Each iteration makes the surface, draws and
// writes the file (in /dev/shm), on both sides.

#include <benchmark/benchmark.h>

#include <cairo-svg.h>
#include <cairo.h>
#include <filesystem>

#include "bench/direct_drawing.h"
#include "bench/mixed_drawing.h"
#include "bench/side_by_side.h"
#include "tests/support/scratch_folder.h"
#include "vellum/canvas/cairo_file_canvas.h"
#include "vellum/document/picture.h"

namespace vellum::bench {
namespace {

constexpr int shape_count = 10000;
// The drawing's 20000 units on 400 pixels: 10,000 shapes overlap heavily
// already, and larger surfaces only add pixels to fill on both sides.
constexpr int side = 400;
constexpr double units_per_pixel = 50;
void draw_file_directly(OutputKind kind, const std::string& path, const std::vector<PlainShape>& shapes)
{
    cairo_surface_t* surface = kind == OutputKind::png ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side)
                                                       : cairo_svg_surface_create(path.c_str(), side, side);
    if (kind == OutputKind::svg) {
        cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    }
    cairo_t* context = cairo_create(surface);
    draw_all_directly(context, shapes, CanvasView{0, 0, units_per_pixel});
    cairo_destroy(context);
    if (kind == OutputKind::png) {
        cairo_surface_write_to_png(surface, path.c_str());
    } else {
        cairo_surface_finish(surface);
    }
    cairo_surface_destroy(surface);
}

void BM_RedrawVsCairo(benchmark::State& state)
{
    const auto kind = static_cast<OutputKind>(state.range(0));
    const std::string extension = kind == OutputKind::png ? ".png" : ".svg";
    const std::vector<PlainShape> shapes = mixed_shapes(shape_count);
    const testing::ScratchFolder folder("bench");
    const std::string path = folder.path_of("redraw" + extension).string();
    const std::string direct_path = folder.path_of("direct" + extension).string();
    vl_Picture picture;
    add_shapes(picture, shapes);
    side_by_side(
        state, shape_count,
        [&] {
            auto canvas = std::make_shared<CairoFileCanvas>(side, side, kind, path, units_per_pixel);
            picture.Initialize(canvas);
            // Shapes keep the canvas they were made with, so each is handed the new one.
            for (const auto& shape : picture.shapes()) {
                shape->Canvas = canvas;
            }
            picture.Redraw();
            canvas->save();
        },
        [&] { draw_file_directly(kind, direct_path, shapes); }, "cairo");
    state.SetLabel(extension.substr(1));
    state.counters["file_ratio"] = static_cast<double>(std::filesystem::file_size(path)) /
                                   static_cast<double>(std::filesystem::file_size(direct_path));
}

BENCHMARK(BM_RedrawVsCairo)
    ->Arg(static_cast<int>(OutputKind::png))
    ->Arg(static_cast<int>(OutputKind::svg))
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vellum::bench
