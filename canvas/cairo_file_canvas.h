#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "vellum/canvas/cairo_canvas.h"
#include "vellum/conversions/api.h"

namespace vellum {

enum class OutputKind { png, svg, pdf };

// A Cairo canvas that draws a PNG, SVG or PDF file of a given size in
// pixels, through a view (by default the canvas origin at the top left, 15
// units to a pixel). The SVG is sized in CSS pixels and the PDF at 96
// pixels to the inch. The file is made in memory and written out whole by
// save(). Move-only; moving hands over the surface and file.
class VELLUM_API CairoFileCanvas final : public CairoCanvas {
public:
    // Creates or empties the file at path, which save() writes, and paints
    // the whole surface with the background. Throws the file error of the
    // open, or the invalid-argument error for a size or scale that is not
    // positive.
    CairoFileCanvas(int width, int height, OutputKind kind, const std::filesystem::path& path, CanvasView view);
    CairoFileCanvas(int width, int height, OutputKind kind, const std::filesystem::path& path,
        double units_per_pixel = default_units_per_pixel);
    // The same with no file: save() only gives the file's bytes.
    CairoFileCanvas(int width, int height, OutputKind kind, CanvasView view);
    CairoFileCanvas(int width, int height, OutputKind kind, double units_per_pixel = default_units_per_pixel);
    CairoFileCanvas(CairoFileCanvas&& other) noexcept;
    CairoFileCanvas& operator=(CairoFileCanvas&& other) noexcept;
    // Releases the surface and closes the file; never throws. A canvas
    // destroyed without save() leaves its file empty.
    ~CairoFileCanvas() override;

    // Finishes the drawing and gives the bytes of its file, which it also
    // writes to the canvas's file, if any, and closes. Throws the file error
    // of a failed write or close. Only once: afterwards save() and the
    // drawing calls throw the invalid-argument error; the settings stay
    // readable.
    std::string save();

private:
    struct Target;

    CairoFileCanvas(int width, int height, OutputKind kind, CanvasView view,
        const std::optional<std::filesystem::path>& path);

    std::unique_ptr<Target> target_;
};

} // namespace vellum
