#pragma once

#include <cstdint>

#include "vellum/conversions/api.h"
#include "vellum/shapes/canvas.h"
#include "vellum/view/canvas_view.h"

// Cairo's own declaration: the canvas takes a context of its user's, whose
// code includes Cairo itself, while this header needs none of it.
typedef struct _cairo cairo_t;

namespace vellum {

// A canvas that draws with Cairo on whatever context it is given (a
// window's, an image surface's, a PDF's) through a view. Colours are
// 0x00BBGGRR. Move-only; the canvas holds its own reference to the context.
class VELLUM_API CairoCanvas : public Canvas {
public:
    // 15 units to a pixel: twips at 96 dpi.
    static constexpr double default_units_per_pixel = 15;

    // Draws on no context until set_context: every drawing call then throws
    // the invalid-argument error, while the settings stay usable.
    CairoCanvas() noexcept = default;
    // Throws the invalid-argument error for a view whose scale is not a
    // positive number.
    CairoCanvas(cairo_t* context, CanvasView view);
    // Moving hands over the reference to the context.
    CairoCanvas(CairoCanvas&& other) noexcept;
    CairoCanvas& operator=(CairoCanvas&& other) noexcept;
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;
    // Releases the reference to the context.
    ~CairoCanvas() override;

    // Draws on context from now on, with a reference of its own (cairo_reference);
    // releases the one held before. Null draws on none.
    void set_context(cairo_t* context) noexcept;
    const CanvasView& view() const noexcept { return view_; }
    // As the constructor, throws for a scale that is not a positive number.
    void set_view(CanvasView view);

    // The colour Cls paints with; white unless set.
    int32_t background() const noexcept { return background_; }
    void set_background(int32_t colour) noexcept { background_ = colour; }

    void ForeColor(int32_t colour) override { fore_colour_ = colour; }
    CanvasValue ForeColor() override { return CanvasValue(fore_colour_); }
    void FillStyle(int32_t style) override { fill_style_ = style; }
    void FillColor(int32_t colour) override { fill_colour_ = colour; }
    void DrawWidth(int16_t width) override { draw_width_ = width; }
    void DrawStyle(int32_t style) override { draw_style_ = style; }

    // Paints the whole clip of the context with the background.
    void Cls() override;
    // The colour is any number whose integer value fits in 32 bits. The box
    // form is filled by the fill settings and outlined in the colour; a
    // segment is only stroked. Throws the type-mismatch or overflow error
    // for a colour that is no number or too large.
    void Line(int16_t flags, float X1, float Y1, float X2, float Y2, const CanvasValue& colour) override;
    // Without canvas_flags::colour the outline takes the fore colour; the
    // aspect (with canvas_flags::aspect) is any number. A negative radius or
    // aspect counts as its magnitude.
    // Start and end are not used: the whole ellipse is drawn.
    void Circle(int16_t flags, float X, float Y, float radius, const CanvasValue& colour, const CanvasValue& start,
        const CanvasValue& end, const CanvasValue& aspect) override;

private:
    // The context; throws the invalid-argument error when there is none.
    cairo_t* context() const;
    // Drawing errors leave the context unusable, so they end the call that met them.
    void check() const;

    cairo_t* context_ = nullptr;
    CanvasView view_;
    int32_t background_ = 0xFFFFFF;
    int32_t fore_colour_ = 0;
    int32_t fill_colour_ = 0;
    int32_t fill_style_ = 1;
    int16_t draw_width_ = 1;
    int32_t draw_style_ = 0;
};

} // namespace vellum
