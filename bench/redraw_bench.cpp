// Redraw of mixed shapes on the Cairo canvas, to PNG and to SVG, against
// the same shapes drawn with Cairo directly from plain structs: the same
// paths, fills, hatches and pens, without the shapes, the canvas interface
// or its argument values. Each iteration makes the surface, draws and
// writes the file (in /dev/shm), on both sides.

#include <benchmark/benchmark.h>

#include <cairo-svg.h>
#include <cairo.h>
#include <cmath>
#include <filesystem>

#include "bench/mixed_drawing.h"
#include "bench/side_by_side.h"
#include "canvas/cairo_canvas.h"
#include "canvas/fill_style.h"
#include "canvas/pen_style.h"
#include "document/picture.h"
#include "tests/support/scratch_folder.h"

namespace vellum::bench {
namespace {

constexpr int shape_count = 10000;
// The drawing's 20000 units on 400 pixels: 10,000 shapes overlap heavily
// already, and larger surfaces only add pixels to fill on both sides.
constexpr int side = 400;
constexpr double units_per_pixel = 50;
constexpr double quarter_curve = 0.5522847498307936;

double pixel(float coordinate) { return coordinate / units_per_pixel + 0.5; }

void set_colour(cairo_t* context, int32_t colour)
{
    const auto channel = [colour](int shift) { return ((static_cast<uint32_t>(colour) >> shift) & 0xFF) / 255.0; };
    cairo_set_source_rgb(context, channel(0), channel(8), channel(16));
}

void trace_ellipse(cairo_t* context, double cx, double cy, double rx, double ry)
{
    const double kx = rx * quarter_curve;
    const double ky = ry * quarter_curve;
    cairo_move_to(context, cx + rx, cy);
    cairo_curve_to(context, cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    cairo_curve_to(context, cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    cairo_curve_to(context, cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    cairo_curve_to(context, cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    cairo_close_path(context);
}

// Adds the shape's path; false when the shape draws nothing (a box
// ellipse narrower or lower than one unit).
bool trace(cairo_t* context, const PlainShape& shape)
{
    const auto& g = shape.geometry;
    switch (shape.kind) {
    case Kind::circle: {
        const double radius = std::fabs(g[2]) / units_per_pixel;
        trace_ellipse(context, pixel(g[0]), pixel(g[1]), radius, radius);
        return true;
    }
    case Kind::line:
        cairo_move_to(context, pixel(g[0]), pixel(g[1]));
        cairo_line_to(context, pixel(g[2]), pixel(g[3]));
        return true;
    case Kind::rectangle:
        cairo_rectangle(context, pixel(g[0]), pixel(g[1]), pixel(g[2]) - pixel(g[0]), pixel(g[3]) - pixel(g[1]));
        return true;
    case Kind::ellipse: {
        const float width = std::fabs(g[0] - g[2]);
        const float height = std::fabs(g[1] - g[3]);
        if (width < 1 || height < 1) {
            return false;
        }
        const float cx = (g[0] + g[2]) / 2;
        const float cy = (g[1] + g[3]) / 2;
        trace_ellipse(context, pixel(cx), pixel(cy), width / 2 / units_per_pixel, height / 2 / units_per_pixel);
        return true;
    }
    }
    return false;
}

void draw_directly(cairo_t* context, const PlainShape& shape)
{
    const bool closed = shape.kind != Kind::line;
    const FillLook fill = fill_look(shape.fill_style);
    if (closed && (fill.solid || !fill.hatch.empty())) {
        set_colour(context, shape.fill_colour);
        if (!trace(context, shape)) {
            return;
        }
        if (fill.solid) {
            cairo_fill(context);
        } else {
            cairo_save(context);
            cairo_clip(context);
            stroke_hatch(context, fill.hatch);
            cairo_restore(context);
        }
    }
    const PenLook pen = pen_look(shape.draw_style, shape.draw_width);
    if (!pen.visible) {
        return;
    }
    cairo_save(context);
    set_colour(context, shape.fore_colour);
    cairo_set_dash(context, pen.dashes.data(), static_cast<int>(pen.dashes.size()), 0);
    cairo_set_line_cap(context, pen.dashes.empty() ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    double width = pen.width;
    if (pen.inside && closed) {
        trace(context, shape);
        cairo_clip(context);
        width *= 2;
    }
    cairo_set_line_width(context, width);
    if (trace(context, shape)) {
        cairo_stroke(context);
    }
    cairo_restore(context);
}

void draw_file_directly(OutputKind kind, const std::string& path, const std::vector<PlainShape>& shapes)
{
    cairo_surface_t* surface = kind == OutputKind::png ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side)
                                                       : cairo_svg_surface_create(path.c_str(), side, side);
    if (kind == OutputKind::svg) {
        cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    }
    cairo_t* context = cairo_create(surface);
    set_colour(context, 0xFFFFFF);
    cairo_paint(context);
    for (const PlainShape& shape : shapes) {
        draw_directly(context, shape);
    }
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
            auto canvas = std::make_shared<CairoCanvas>(side, side, kind, path, units_per_pixel);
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
