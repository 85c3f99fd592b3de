#pragma once

#include <emscripten/val.h>

#include "vellum/shapes/canvas.h"
#include "vellum/web/host_object.h"

namespace vellum::web {

// A JavaScript object with the canvas members as the core's canvas. The
// value its ForeColor gives is handed back to Line and Circle untouched;
// every other argument reaches it as a number.
class JsCanvas final : public Canvas {
public:
    explicit JsCanvas(emscripten::val object) : host_(std::move(object)) {}

    const emscripten::val& object() const noexcept { return host_.object(); }

    void ForeColor(int32_t colour) override;
    CanvasValue ForeColor() override;
    void FillStyle(int32_t style) override;
    void FillColor(int32_t colour) override;
    void DrawWidth(int16_t width) override;
    void DrawStyle(int32_t style) override;
    void Cls() override;
    void Line(int16_t flags, float X1, float Y1, float X2, float Y2, const CanvasValue& colour) override;
    void Circle(int16_t flags, float X, float Y, float radius, const CanvasValue& colour, const CanvasValue& start,
        const CanvasValue& end, const CanvasValue& aspect) override;

private:
    HostObject host_;
};

} // namespace vellum::web
