#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "shapes/canvas.h"

namespace vellum {

enum class OutputKind { png, svg, pdf };

// A canvas that draws with Cairo into one PNG, SVG or PDF file. Coordinates
// are in canvas units, units_per_pixel to a pixel, origin top left, y down;
// a point names the centre of a pixel, so 1-pixel lines fall on whole pixels.
// Colours are 0x00BBGGRR. The SVG is sized in CSS pixels and the PDF at
// 96 pixels to the inch. The file is made in memory and written out whole
// by save(). Move-only; moving hands over the surface and file.
class CairoCanvas : public Canvas {
public:
    // 15 units to a pixel: twips at 96 dpi.
    static constexpr double default_units_per_pixel = 15;

    // Creates or empties the file at path, which save() writes, and paints
    // the whole surface with the background. Throws the file error of the
    // open, or the invalid-argument error for a size or scale that is not
    // positive.
    CairoCanvas(int width, int height, OutputKind kind, const std::filesystem::path& path,
        double units_per_pixel = default_units_per_pixel);
    // The same with no file: save() only gives the file's bytes.
    CairoCanvas(int width, int height, OutputKind kind, double units_per_pixel = default_units_per_pixel);
    CairoCanvas(CairoCanvas&& other) noexcept;
    CairoCanvas& operator=(CairoCanvas&& other) noexcept;
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;
    // Releases the surface and closes the file; never throws. A canvas
    // destroyed without save() leaves its file unfinished.
    ~CairoCanvas() override;

    // Finishes the drawing and gives the bytes of its file, which it also
    // writes to the canvas's file, if any, and closes. Throws the file error
    // of a failed write or close. Only once: afterwards save() and the
    // drawing calls throw the invalid-argument error; the settings stay
    // readable.
    std::string save();

    // The colour Cls paints with; white unless set.
    int32_t background() const noexcept { return background_; }
    void set_background(int32_t colour) noexcept { background_ = colour; }

    void ForeColor(int32_t colour) override { fore_colour_ = colour; }
    CanvasValue ForeColor() override { return CanvasValue(fore_colour_); }
    void FillStyle(int32_t style) override { fill_style_ = style; }
    void FillColor(int32_t colour) override { fill_colour_ = colour; }
    void DrawWidth(int16_t width) override { draw_width_ = width; }
    void DrawStyle(int32_t style) override { draw_style_ = style; }

    void Cls() override;
    // The colour is any number whose integer value fits in 32 bits. The box
    // form is filled by the fill settings and outlined in the colour; a
    // segment is only stroked. Throws the type-mismatch or overflow error
    // for a colour that is no number or too large.
    void Line(int16_t flags, float X1, float Y1, float X2, float Y2, const CanvasValue& colour) override;
    // Without flag 2 the outline takes the fore colour; the aspect (flag 256)
    // is any number. A negative radius or aspect counts as its magnitude.
    // Start and end are not used: the whole ellipse is drawn.
    void Circle(int16_t flags, float X, float Y, float radius, const CanvasValue& colour, const CanvasValue& start,
        const CanvasValue& end, const CanvasValue& aspect) override;

private:
    struct Target;

    CairoCanvas(int width, int height, OutputKind kind, double units_per_pixel,
        const std::optional<std::filesystem::path>& path);

    // The drawing context; throws the invalid-argument error once saved.
    Target& target() const;
    double pixel_of(float coordinate) const noexcept { return coordinate / units_per_pixel_ + 0.5; }

    std::unique_ptr<Target> target_;
    double units_per_pixel_;
    int32_t background_ = 0xFFFFFF;
    int32_t fore_colour_ = 0;
    int32_t fill_colour_ = 0;
    int32_t fill_style_ = 1;
    int16_t draw_width_ = 1;
    int32_t draw_style_ = 0;
};

} // namespace vellum
