#include "canvas/cairo_file_canvas.h"

#include <cerrno>
#include <utility>

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include "canvas/output_file.h"
#include "tokens/error_codes.h"

namespace vellum {

namespace {

// PDF pages are measured in points, 72 to the inch; a pixel is 1/96 inch.
constexpr double points_per_pixel = 72.0 / 96.0;

SurfaceHandle surface_for(OutputKind kind, int width, int height, OutputFile& file)
{
    switch (kind) {
    case OutputKind::png:
        return SurfaceHandle(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    case OutputKind::svg: {
        SurfaceHandle surface(cairo_svg_surface_create_for_stream(&OutputFile::write, &file, width, height));
        cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
        return surface;
    }
    case OutputKind::pdf:
        return SurfaceHandle(cairo_pdf_surface_create_for_stream(
            &OutputFile::write, &file, width * points_per_pixel, height * points_per_pixel));
    }
    throw errors::invalid_argument_error();
}

void throw_file_failure(cairo_status_t status, const OutputFile& file)
{
    switch (status) {
    case CAIRO_STATUS_SUCCESS:
        return;
    case CAIRO_STATUS_WRITE_ERROR:
        throw errors::file_error(file.write_errno() != 0 ? file.write_errno() : EIO);
    case CAIRO_STATUS_NO_MEMORY:
        throw errors::file_error(ENOMEM);
    default:
        throw errors::invalid_argument_error();
    }
}

} // namespace

// The file, the surface that writes into it and the context that draws on
// the surface, released in the reverse order. Never moved, as the surface
// holds the file's address.
struct CairoFileCanvas::Target {
    Target(OutputKind kind, int width, int height, const std::filesystem::path& path)
        : kind(kind)
        , file(path)
        , surface(surface_for(kind, width, height, file))
    {
        throw_file_failure(cairo_surface_status(surface.get()), file);
        context.reset(cairo_create(surface.get()));
        if (kind == OutputKind::pdf)
            cairo_scale(context.get(), points_per_pixel, points_per_pixel);
        throw_file_failure(cairo_status(context.get()), file);
    }

    OutputKind kind;
    OutputFile file;
    SurfaceHandle surface;
    ContextHandle context;
};

CairoFileCanvas::CairoFileCanvas(
    int width, int height, OutputKind kind, const std::filesystem::path& path, CanvasView view)
{
    if (width <= 0 || height <= 0)
        throw errors::invalid_argument_error();
    set_view(view);
    target_ = std::make_unique<Target>(kind, width, height, path);
    set_context(target_->context.get());
    Cls();
}

CairoFileCanvas::CairoFileCanvas(
    int width, int height, OutputKind kind, const std::filesystem::path& path, double units_per_pixel)
    : CairoFileCanvas(width, height, kind, path, CanvasView{0, 0, units_per_pixel})
{
}

CairoFileCanvas::CairoFileCanvas(CairoFileCanvas&& other) noexcept = default;
CairoFileCanvas& CairoFileCanvas::operator=(CairoFileCanvas&& other) noexcept = default;

CairoFileCanvas::~CairoFileCanvas()
{
    // The context goes before the surface and file that it draws into.
    set_context(nullptr);
}

void CairoFileCanvas::throw_if_failed(cairo_status_t status) const
{
    if (target_ == nullptr) {
        CairoCanvas::throw_if_failed(status);
        return;
    }
    throw_file_failure(status, target_->file);
}

void CairoFileCanvas::save()
{
    // Whatever happens below, the canvas is done with its surface and file.
    set_context(nullptr);
    const std::unique_ptr<Target> done = std::exchange(target_, nullptr);
    if (done == nullptr)
        throw errors::invalid_argument_error();
    cairo_surface_t* surface = done->surface.get();
    if (done->kind == OutputKind::png) {
        cairo_surface_flush(surface);
        throw_file_failure(cairo_surface_write_to_png_stream(surface, &OutputFile::write, &done->file), done->file);
    } else {
        cairo_surface_finish(surface);
        throw_file_failure(cairo_surface_status(surface), done->file);
    }
    done->file.close();
}

} // namespace vellum
