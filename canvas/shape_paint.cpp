#include "vellum/canvas/shape_paint.h"

#include "vellum/shapes/colour_channels.h"

namespace vellum {

void set_source_colour(cairo_t* context, int32_t colour)
{
    const ColourChannels channels = colour_channels(colour);
    cairo_set_source_rgb(context, channels.red, channels.green, channels.blue);
}

void paint_fill(cairo_t* context, const PathTrace& trace, FillLook look, int32_t colour, HatchGrid grid)
{
    if (!look.solid && look.hatch.empty())
        return;
    set_source_colour(context, colour);
    trace();
    if (look.solid) {
        cairo_fill(context);
        return;
    }
    cairo_save(context);
    cairo_clip(context);
    stroke_hatch(context, look.hatch, grid);
    cairo_restore(context);
}

void paint_outline(cairo_t* context, const PathTrace& trace, const PenLook& pen, int32_t colour, bool closed)
{
    if (!pen.visible)
        return;
    cairo_save(context);
    set_source_colour(context, colour);
    cairo_set_dash(context, pen.dashes.data(), static_cast<int>(pen.dashes.size()), 0);
    // Round ends let a zero-length segment show as a dot; dashes keep square
    // ends so that their gaps stay as long as set.
    cairo_set_line_cap(context, pen.dashes.empty() ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    double width = pen.width;
    if (pen.inside && closed) {
        // Clipped to the shape, a pen twice as wide leaves exactly its inner half.
        trace();
        cairo_clip(context);
        width *= 2;
    }
    cairo_set_line_width(context, width);
    trace();
    cairo_stroke(context);
    cairo_restore(context);
}

} // namespace vellum
