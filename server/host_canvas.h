#pragma once

// A host's canvas object, reached by member name, as the core's Canvas.

#include <memory>

#include "vellum/server/named_dispatch.h"
#include "vellum/shapes/canvas.h"

namespace vellum::server {

class HostCanvas final : public Canvas {
public:
    // Holds its own reference to canvas, which must not be null.
    explicit HostCanvas(com::ComPtr<IDispatch> canvas) noexcept : canvas_(std::move(canvas)) {}

    // The very object the host gave; no reference is added.
    IDispatch* object() const noexcept { return canvas_.object(); }

    // Writes as VT_I4, DrawWidth as VT_I2.
    void ForeColor(int32_t colour) override;
    // The canvas's VARIANT, held untouched for the drawing call.
    CanvasValue ForeColor() override;
    void FillStyle(int32_t style) override;
    void FillColor(int32_t colour) override;
    void DrawWidth(int16_t width) override;
    void DrawStyle(int32_t style) override;
    void Cls() override;
    // Flags VT_I2; coordinates and radius VT_R4 by reference; the other
    // values as variant_of gives them.
    void Line(int16_t flags, float X1, float Y1, float X2, float Y2, const CanvasValue& colour) override;
    void Circle(int16_t flags, float X, float Y, float radius, const CanvasValue& colour, const CanvasValue& start,
        const CanvasValue& end, const CanvasValue& aspect) override;

private:
    NamedDispatch canvas_;
};

// The core canvas for a host's canvas object; null stays null.
std::shared_ptr<Canvas> host_canvas(IDispatch* canvas);

// The host's object behind a core canvas made by canvas_of (a new
// reference), or null.
com::ComPtr<IDispatch> host_object_of(const std::shared_ptr<Canvas>& canvas) noexcept;

} // namespace vellum::server
