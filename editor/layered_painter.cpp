/*
 * Paints a frame in one of two ways, chosen by whether the editor reports a range of moving
 * shapes. Without one, the whole frame is recorded, played in bands, and the layers are let go.
 * With one, the frame is stacked in order: the layer below, the moving shapes drawn afresh, the
 * layer above, then the overlay. key_ records what the two layers were drawn for and decides
 * whether they can be used again.
 */
#include "vellum/editor/layered_painter.h"

#include "vellum/canvas/cairo_canvas.h"
#include "vellum/editor/editor.h"

namespace vellum::editor {

namespace {

// A surface like the window's, at its device scale, transparent.
SurfaceHandle layer_like(cairo_t* context, int width, int height, double scale_x, double scale_y)
{
    // A similar image does not take over the device scale, so its size is given in device pixels
    // and the scale set afterwards: 300 wide at scale 2 makes 600 pixels, still drawn on in window
    // units.
    SurfaceHandle layer(cairo_surface_create_similar_image(cairo_get_target(context), CAIRO_FORMAT_ARGB32,
        static_cast<int>(width * scale_x), static_cast<int>(height * scale_y)));
    cairo_surface_set_device_scale(layer.get(), scale_x, scale_y);
    return layer;
}

void compose(cairo_t* context, cairo_surface_t* layer)
{
    cairo_save(context);
    cairo_set_source_surface(context, layer, 0, 0);
    cairo_paint(context);
    cairo_restore(context);
}

} // namespace

void LayeredPainter::paint(Editor& editor, cairo_t* context)
{
    const auto range = editor.moving_range();
    const CanvasView view = editor.view().view();
    composed_ = false;
    if (!range) {
        key_.reset();
        below_.reset();
        above_.reset();
        FrameCalls calls;
        editor.paint(calls);
        bands_drawn_ = paint_in_bands(calls, context, view, editor.view().width(), editor.view().height(), bands_);
        return;
    }
    double scale_x = 1;
    double scale_y = 1;
    cairo_surface_get_device_scale(cairo_get_target(context), &scale_x, &scale_y);
    const int width = editor.view().width();
    const int height = editor.view().height();
    const Key key{view, width, height, scale_x, scale_y, *range, editor.content_state()};
    if (key_ != key) {
        // Cleared first, so that if drawing a layer throws, the next frame does not take
        // half-drawn layers for good ones.
        key_.reset();
        below_ = layer_like(context, width, height, scale_x, scale_y);
        above_ = layer_like(context, width, height, scale_x, scale_y);
        {
            const ContextHandle below(cairo_create(below_.get()));
            CairoCanvas canvas(below.get(), view);
            canvas.Cls();
            // The moving range includes both its ends, while paint_shapes stops before its last
            // argument: with shapes 2 to 4 of 10 moving, the calls take 0 to 2, 5 to 10 and 2 to
            // 5.
            editor.paint_shapes(canvas, 0, range->first);
        }
        {
            const ContextHandle above(cairo_create(above_.get()));
            CairoCanvas canvas(above.get(), view);
            // No Cls here: this layer must stay transparent between its shapes, or it would cover
            // the moving ones.
            editor.paint_shapes(canvas, range->second + 1, editor.drawing_size());
        }
        key_ = key;
    } else {
        composed_ = true;
    }
    compose(context, below_.get());
    {
        CairoCanvas canvas(context, view);
        editor.paint_shapes(canvas, range->first, range->second + 1);
    }
    compose(context, above_.get());
    CairoCanvas overlay(context, view);
    editor.paint_overlay(overlay);
}

} // namespace vellum::editor
