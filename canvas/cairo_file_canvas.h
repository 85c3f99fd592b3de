#pragma once

#include <filesystem>
#include <memory>

#include "canvas/cairo_canvas.h"

namespace vellum {

enum class OutputKind { png, svg, pdf };

// A Cairo canvas that draws into one PNG, SVG or PDF file of a given size
// in pixels, through a view (by default the canvas origin at the top left,
// 15 units to a pixel). The SVG is sized in CSS pixels and the PDF at 96
// pixels to the inch. Move-only; moving hands over the surface and file.
class CairoFileCanvas final : public CairoCanvas {
public:
    // Creates or empties the file at path and paints the whole surface with
    // the background. Throws the file error of the open, or the
    // invalid-argument error for a size or scale that is not positive.
    CairoFileCanvas(int width, int height, OutputKind kind, const std::filesystem::path& path, CanvasView view);
    CairoFileCanvas(int width, int height, OutputKind kind, const std::filesystem::path& path,
        double units_per_pixel = default_units_per_pixel);
    CairoFileCanvas(CairoFileCanvas&& other) noexcept;
    CairoFileCanvas& operator=(CairoFileCanvas&& other) noexcept;
    // Releases the surface and closes the file; never throws. A canvas
    // destroyed without save() leaves its file unfinished.
    ~CairoFileCanvas() override;

    // Writes the drawing out and closes the file. Throws the file error of a
    // failed write or close. Only once: afterwards save() and the drawing
    // calls throw the invalid-argument error; the settings stay readable.
    void save();

protected:
    // Adds the file's own write errors to those of every Cairo canvas.
    void throw_if_failed(cairo_status_t status) const override;

private:
    struct Target;

    std::unique_ptr<Target> target_;
};

} // namespace vellum
