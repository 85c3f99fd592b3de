/*
 * Draws plain shapes straight onto a Cairo context. The background is painted first, then the
 * shapes in span order, so later ones cover earlier ones. For each shape the fill comes first and
 * the pen goes over it; each pass traces the path afresh, because Cairo's fill, clip and stroke
 * consume it. Geometry stays in canvas units until the view turns it into pixels.
 */
#include "bench/direct_drawing.h"

#include <cmath>

#include "vellum/canvas/fill_style.h"
#include "vellum/canvas/pen_style.h"

namespace vellum::bench {

namespace {

// Distance of a control point from its end of a quarter arc, as a fraction of the radius: a radius
// of 100 puts it about 55.2 away.
constexpr double quarter_curve = 0.5522847498307936;

// Red sits in the lowest byte and blue in the third, so 0x0000FF is pure red; the top byte is
// ignored.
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
bool trace(cairo_t* context, const PlainShape& shape, const CanvasView& view)
{
    const auto& g = shape.geometry;
    switch (shape.kind) {
    case Kind::circle: {
        const double radius = std::fabs(g[2]) / view.units_per_pixel;
        trace_ellipse(context, view.pixel_x(g[0]), view.pixel_y(g[1]), radius, radius);
        return true;
    }
    case Kind::line:
        cairo_move_to(context, view.pixel_x(g[0]), view.pixel_y(g[1]));
        cairo_line_to(context, view.pixel_x(g[2]), view.pixel_y(g[3]));
        return true;
    case Kind::rectangle:
        cairo_rectangle(context, view.pixel_x(g[0]), view.pixel_y(g[1]), view.pixel_x(g[2]) - view.pixel_x(g[0]),
            view.pixel_y(g[3]) - view.pixel_y(g[1]));
        return true;
    case Kind::ellipse: {
        const float width = std::fabs(g[0] - g[2]);
        const float height = std::fabs(g[1] - g[3]);
        // Measured in canvas units before scaling, so the zoom does not change which ellipses are
        // dropped.
        if (width < 1 || height < 1) {
            return false;
        }
        const float cx = (g[0] + g[2]) / 2;
        const float cy = (g[1] + g[3]) / 2;
        trace_ellipse(context, view.pixel_x(cx), view.pixel_y(cy), width / 2 / view.units_per_pixel,
            height / 2 / view.units_per_pixel);
        return true;
    }
    }
    return false;
}

void draw_directly(cairo_t* context, const PlainShape& shape, const CanvasView& view)
{
    const bool closed = shape.kind != Kind::line;
    // Hatches keep to the canvas, as the Cairo canvas keeps them.
    const HatchGrid grid{std::fmod(-view.origin_x / view.units_per_pixel, hatch_spacing),
        std::fmod(-view.origin_y / view.units_per_pixel, hatch_spacing)};
    const FillLook fill = fill_look(shape.fill_style);
    if (closed && (fill.solid || !fill.hatch.empty())) {
        set_colour(context, shape.fill_colour);
        // A shape without a path gets no outline either; nothing has been saved yet, so returning
        // here leaves no state behind.
        if (!trace(context, shape, view)) {
            return;
        }
        if (fill.solid) {
            cairo_fill(context);
        } else {
            // The clip confines the hatch lines to the shape, and the restore lifts it before the
            // pen draws.
            cairo_save(context);
            cairo_clip(context);
            stroke_hatch(context, fill.hatch, grid);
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
    // Round caps would lengthen each dash by half the pen width at both ends and eat into the
    // gaps.
    cairo_set_line_cap(context, pen.dashes.empty() ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    double width = pen.width;
    if (pen.inside && closed) {
        // Cairo centres a stroke on its path, so this clip cuts off the outer half: a width of 3
        // is stroked as 6 and leaves 3 inside the edge.
        trace(context, shape, view);
        cairo_clip(context);
        width *= 2;
    }
    cairo_set_line_width(context, width);
    if (trace(context, shape, view)) {
        cairo_stroke(context);
    }
    cairo_restore(context);
}

} // namespace

void draw_all_directly(cairo_t* context, std::span<const PlainShape> shapes, const CanvasView& view)
{
    set_colour(context, 0xFFFFFF);
    cairo_paint(context);
    for (const PlainShape& shape : shapes) {
        draw_directly(context, shape, view);
    }
}

} // namespace vellum::bench
