#include "canvas/cairo_canvas.h"

#include <cerrno>
#include <cmath>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include "canvas/cairo_handles.h"
#include "canvas/canvas_number.h"
#include "canvas/fill_style.h"
#include "canvas/output_file.h"
#include "canvas/pen_style.h"
#include "canvas/shape_paint.h"
#include "tokens/error_codes.h"

namespace vellum {

namespace {

// PDF pages are measured in points, 72 to the inch; a pixel is 1/96 inch.
constexpr double points_per_pixel = 72.0 / 96.0;

// Control-point distance of a cubic Bezier quarter ellipse, relative to the radius.
constexpr double quarter_curve = 0.5522847498307936;

// Cairo's stream writer: closure is the string that the file's bytes go to.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length)
{
    try {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
}

void throw_if_failed(cairo_status_t status)
{
    switch (status) {
    case CAIRO_STATUS_SUCCESS:
        return;
    case CAIRO_STATUS_NO_MEMORY:
        throw errors::file_error(ENOMEM);
    default:
        throw errors::invalid_argument_error();
    }
}

SurfaceHandle surface_for(OutputKind kind, int width, int height, std::string& bytes)
{
    switch (kind) {
    case OutputKind::png:
        return SurfaceHandle(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    case OutputKind::svg: {
        SurfaceHandle surface(cairo_svg_surface_create_for_stream(&append_bytes, &bytes, width, height));
        cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
        return surface;
    }
    case OutputKind::pdf:
        return SurfaceHandle(cairo_pdf_surface_create_for_stream(
            &append_bytes, &bytes, width * points_per_pixel, height * points_per_pixel));
    }
    throw errors::invalid_argument_error();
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

} // namespace

// The file, if any, the bytes that the surface writes, the surface and the
// context that draws on it, released in the reverse order. Never moved, as
// the surface holds the address of the bytes.
struct CairoCanvas::Target {
    Target(OutputKind kind, int width, int height, std::optional<OutputFile> file)
        : kind(kind)
        , file(std::move(file))
        , surface(surface_for(kind, width, height, bytes))
    {
        throw_if_failed(cairo_surface_status(surface.get()));
        context.reset(cairo_create(surface.get()));
        if (kind == OutputKind::pdf)
            cairo_scale(context.get(), points_per_pixel, points_per_pixel);
        check();
    }

    // Drawing errors leave the context unusable, so they end the call that met them.
    void check() const { throw_if_failed(cairo_status(context.get())); }

    OutputKind kind;
    std::optional<OutputFile> file;
    std::string bytes;
    SurfaceHandle surface;
    ContextHandle context;
};

CairoCanvas::CairoCanvas(
    int width, int height, OutputKind kind, const std::filesystem::path& path, double units_per_pixel)
    : CairoCanvas(width, height, kind, units_per_pixel, path)
{
}

CairoCanvas::CairoCanvas(int width, int height, OutputKind kind, double units_per_pixel)
    : CairoCanvas(width, height, kind, units_per_pixel, std::nullopt)
{
}

CairoCanvas::CairoCanvas(
    int width, int height, OutputKind kind, double units_per_pixel, const std::optional<std::filesystem::path>& path)
    : units_per_pixel_(units_per_pixel)
{
    if (width <= 0 || height <= 0 || !(units_per_pixel > 0) || !std::isfinite(units_per_pixel))
        throw errors::invalid_argument_error();
    target_ = std::make_unique<Target>(
        kind, width, height, path ? std::optional<OutputFile>(std::in_place, *path) : std::nullopt);
    Cls();
}

CairoCanvas::CairoCanvas(CairoCanvas&& other) noexcept = default;
CairoCanvas& CairoCanvas::operator=(CairoCanvas&& other) noexcept = default;
CairoCanvas::~CairoCanvas() = default;

CairoCanvas::Target& CairoCanvas::target() const
{
    if (target_ == nullptr)
        throw errors::invalid_argument_error();
    return *target_;
}

std::string CairoCanvas::save()
{
    // Whatever happens below, the canvas is done with its surface and file.
    const std::unique_ptr<Target> done = std::exchange(target_, nullptr);
    if (done == nullptr)
        throw errors::invalid_argument_error();
    cairo_surface_t* surface = done->surface.get();
    if (done->kind == OutputKind::png) {
        cairo_surface_flush(surface);
        throw_if_failed(cairo_surface_write_to_png_stream(surface, &append_bytes, &done->bytes));
    } else {
        cairo_surface_finish(surface);
        throw_if_failed(cairo_surface_status(surface));
    }
    if (done->file)
        done->file->write_and_close(done->bytes);
    return std::move(done->bytes);
}

void CairoCanvas::Cls()
{
    Target& drawing = target();
    set_source_colour(drawing.context.get(), background_);
    cairo_paint(drawing.context.get());
    drawing.check();
}

void CairoCanvas::Line(int16_t flags, float X1, float Y1, float X2, float Y2, const CanvasValue& colour)
{
    const int32_t outline = colour_from(colour);
    Target& drawing = target();
    cairo_t* context = drawing.context.get();
    const double x1 = pixel_of(X1);
    const double y1 = pixel_of(Y1);
    const double x2 = pixel_of(X2);
    const double y2 = pixel_of(Y2);
    const PenLook pen = pen_look(draw_style_, draw_width_);
    if ((flags & canvas_flags::box) != 0) {
        const PathTrace box = [=] { cairo_rectangle(context, x1, y1, x2 - x1, y2 - y1); };
        paint_fill(context, box, fill_look(fill_style_), fill_colour_);
        paint_outline(context, box, pen, outline, true);
    } else {
        const PathTrace segment = [=] {
            cairo_move_to(context, x1, y1);
            cairo_line_to(context, x2, y2);
        };
        paint_outline(context, segment, pen, outline, false);
    }
    drawing.check();
}

void CairoCanvas::Circle(int16_t flags, float X, float Y, float radius, const CanvasValue& colour,
    const CanvasValue& /*start*/, const CanvasValue& /*end*/, const CanvasValue& aspect)
{
    const int32_t outline = (flags & canvas_flags::colour) != 0 ? colour_from(colour) : fore_colour_;
    const double ratio = (flags & canvas_flags::aspect) != 0 ? number_from(aspect) : 1.0;
    Target& drawing = target();
    cairo_t* context = drawing.context.get();
    // Not a structured binding: clang 14, which builds the fuzz targets, cannot capture one.
    const EllipseRadii radii = ellipse_radii(radius / units_per_pixel_, ratio);
    const double cx = pixel_of(X);
    const double cy = pixel_of(Y);
    const PathTrace ellipse = [=] { trace_ellipse(context, cx, cy, radii.horizontal, radii.vertical); };
    paint_fill(context, ellipse, fill_look(fill_style_), fill_colour_);
    paint_outline(context, ellipse, pen_look(draw_style_, draw_width_), outline, true);
    drawing.check();
}

} // namespace vellum
