#include "vellum/editor/banded_frame.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <thread>
#include <vector>

#include "vellum/canvas/cairo_canvas.h"
#include "vellum/canvas/cairo_handles.h"
#include "vellum/view/extent_canvas.h"

namespace vellum::editor {

namespace {

// Rows a band has at least, so that a thread has work worth starting it for.
constexpr int least_band_rows = 32;
// Cairo draws the edge rows of its clip a little differently from how it
// draws them inside (it simplifies what lies beyond): each band draws these
// many rows more on either side, which it does not give.
constexpr int overlap_rows = 4;

// A Cairo canvas cuts what lies beyond eight times its clip's larger side
// (page_reach.h). Calls within this many pixels of the window, on every
// side, are within that reach of any band's clip as of the whole window's,
// so no band cuts what the whole would not.
double uncut_margin(int width, int height, int band_rows) { return 8.0 * std::max(width, band_rows) - height; }

bool within_margin(const FrameCalls& calls, const CanvasView& view, int width, int height, double margin)
{
    ExtentCanvas measure(view.units_per_pixel);
    calls.play(measure);
    const auto extent = measure.extent();
    if (!extent)
        return true;
    return view.pixel_x(extent->left) >= -margin && view.pixel_y(extent->top) >= -margin &&
           view.pixel_x(extent->right) <= width + margin && view.pixel_y(extent->bottom) <= height + margin;
}

void play_on(const FrameCalls& calls, cairo_t* context, const CanvasView& view,
    const std::optional<FrameCalls::Rows>& rows = std::nullopt)
{
    CairoCanvas canvas(context, view);
    calls.play(canvas, rows);
}

} // namespace

int frame_bands() noexcept { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1U, 4U)); }

int paint_in_bands(const FrameCalls& calls, cairo_t* context, const CanvasView& view, int width, int height, int bands)
{
    bands = std::min(bands, height / least_band_rows);
    if (bands <= 1 || !within_margin(calls, view, width, height, uncut_margin(width, height, height / bands))) {
        play_on(calls, context, view);
        return 1;
    }
    double scale_x = 1;
    double scale_y = 1;
    cairo_surface_t* target = cairo_get_target(context);
    cairo_surface_get_device_scale(target, &scale_x, &scale_y);
    const auto top_of = [&](int band) { return height * band / bands; };
    std::vector<SurfaceHandle> surfaces;
    std::vector<std::exception_ptr> errors(static_cast<size_t>(bands));
    {
        std::vector<std::jthread> threads;
        for (int band = 0; band < bands; ++band) {
            const int top = std::max(top_of(band) - overlap_rows, 0);
            const int bottom = std::min(top_of(band + 1) + overlap_rows, height);
            // Device pixels of the band, its user space the window's.
            SurfaceHandle& surface = surfaces.emplace_back(cairo_surface_create_similar_image(target,
                CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(width * scale_x)),
                static_cast<int>(std::ceil((bottom - top) * scale_y))));
            cairo_surface_set_device_scale(surface.get(), scale_x, scale_y);
            cairo_surface_set_device_offset(surface.get(), 0, -top * scale_y);
            const FrameCalls::Rows rows{view, static_cast<double>(top), static_cast<double>(bottom)};
            threads.emplace_back(
                [&calls, &view, rows, &error = errors[static_cast<size_t>(band)], band = surface.get()] {
                    try {
                        const ContextHandle drawing(cairo_create(band));
                        // What meets none of the band's rows draws nothing in it.
                        play_on(calls, drawing.get(), view, rows);
                    } catch (...) {
                        error = std::current_exception();
                    }
                });
        }
    }
    for (const std::exception_ptr& error : errors) {
        if (error)
            std::rethrow_exception(error);
    }
    for (int band = 0; band < bands; ++band) {
        cairo_save(context);
        cairo_set_source_surface(context, surfaces[static_cast<size_t>(band)].get(), 0, 0);
        cairo_rectangle(context, 0, top_of(band), width, top_of(band + 1) - top_of(band));
        cairo_fill(context);
        cairo_restore(context);
    }
    return bands;
}

} // namespace vellum::editor
