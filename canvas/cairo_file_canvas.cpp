#include "vellum/canvas/cairo_file_canvas.h"

#include <new>
#include <utility>

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include "vellum/canvas/cairo_handles.h"
#include "vellum/canvas/cairo_status.h"
#include "vellum/canvas/output_file.h"
#include "vellum/tokens/error_codes.h"

namespace vellum {

namespace {

// PDF pages are measured in points, 72 to the inch; a pixel is 1/96 inch.
constexpr double points_per_pixel = 72.0 / 96.0;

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
        return SurfaceHandle(cairo_pdf_surface_create_for_stream(&append_bytes, &bytes, width * points_per_pixel,
            height * points_per_pixel));
    }
    throw errors::invalid_argument_error();
}

} // namespace

// The file, if any, the bytes that the surface writes, the surface and the
// context that draws on it, released in the reverse order. Never moved, as
// the surface holds the address of the bytes.
struct CairoFileCanvas::Target {
    Target(OutputKind kind, int width, int height, std::optional<OutputFile> file)
        : kind(kind)
        , file(std::move(file))
        , surface(surface_for(kind, width, height, bytes))
    {
        throw_if_failed(cairo_surface_status(surface.get()));
        context.reset(cairo_create(surface.get()));
        if (kind == OutputKind::pdf)
            cairo_scale(context.get(), points_per_pixel, points_per_pixel);
        throw_if_failed(cairo_status(context.get()));
    }

    OutputKind kind;
    std::optional<OutputFile> file;
    std::string bytes;
    SurfaceHandle surface;
    ContextHandle context;
};

CairoFileCanvas::CairoFileCanvas(int width, int height, OutputKind kind, const std::filesystem::path& path,
    CanvasView view)
    : CairoFileCanvas(width, height, kind, view, std::optional<std::filesystem::path>(path))
{
}

CairoFileCanvas::CairoFileCanvas(int width, int height, OutputKind kind, const std::filesystem::path& path,
    double units_per_pixel)
    : CairoFileCanvas(width, height, kind, path, CanvasView{0, 0, units_per_pixel})
{
}

CairoFileCanvas::CairoFileCanvas(int width, int height, OutputKind kind, CanvasView view)
    : CairoFileCanvas(width, height, kind, view, std::nullopt)
{
}

CairoFileCanvas::CairoFileCanvas(int width, int height, OutputKind kind, double units_per_pixel)
    : CairoFileCanvas(width, height, kind, CanvasView{0, 0, units_per_pixel})
{
}

CairoFileCanvas::CairoFileCanvas(int width, int height, OutputKind kind, CanvasView view,
    const std::optional<std::filesystem::path>& path)
{
    if (width <= 0 || height <= 0)
        throw errors::invalid_argument_error();
    set_view(view);
    target_ = std::make_unique<Target>(kind, width, height,
        path ? std::optional<OutputFile>(std::in_place, *path) : std::nullopt);
    set_context(target_->context.get());
    Cls();
}

CairoFileCanvas::CairoFileCanvas(CairoFileCanvas&& other) noexcept = default;
CairoFileCanvas& CairoFileCanvas::operator=(CairoFileCanvas&& other) noexcept = default;

CairoFileCanvas::~CairoFileCanvas()
{
    // The context goes before the surface that it draws on.
    set_context(nullptr);
}

std::string CairoFileCanvas::save()
{
    // Whatever happens below, the canvas is done with its surface and file.
    set_context(nullptr);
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

} // namespace vellum
