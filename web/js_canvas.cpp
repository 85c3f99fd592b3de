/*
 * Carries the core's drawing calls to a JavaScript canvas through HostObject, so a member that
 * fails there surfaces as a C++ exception. Numbers cross as JavaScript numbers, while the colour
 * read from ForeColor is kept wrapped until js_value unwraps it for a later call.
 */
#include "vellum/web/js_canvas.h"

#include <memory>
#include <type_traits>

namespace vellum::web {

using emscripten::val;

namespace {

// A value the canvas gave, kept for the canvas alone.
class JsValue final : public HostValue {
public:
    explicit JsValue(val value) : value(std::move(value)) {}

    val value;
};

val js_value(const CanvasValue& value)
{
    return std::visit(
        [](const auto& held) {
            // Arithmetic alternatives widen to double, which holds any 32-bit integer or float
            // exactly; the others are dereferenced as pointers to host values.
            if constexpr (std::is_arithmetic_v<std::decay_t<decltype(held)>>) {
                return val(static_cast<double>(held));
            } else {
                // Only this canvas makes host values, so each is a JsValue.
                return static_cast<const JsValue&>(*held).value;
            }
        },
        value);
}

} // namespace

void JsCanvas::ForeColor(int32_t colour) { host_.set("ForeColor", val(colour)); }

CanvasValue JsCanvas::ForeColor()
{
    // Wrapped unread in a shared pointer, so the JavaScript value lives as long as a CanvasValue
    // refers to it.
    return CanvasValue(std::shared_ptr<const HostValue>(std::make_shared<JsValue>(host_.get("ForeColor"))));
}

void JsCanvas::FillStyle(int32_t style) { host_.set("FillStyle", val(style)); }

void JsCanvas::FillColor(int32_t colour) { host_.set("FillColor", val(colour)); }

void JsCanvas::DrawWidth(int16_t width) { host_.set("DrawWidth", val(width)); }

void JsCanvas::DrawStyle(int32_t style) { host_.set("DrawStyle", val(style)); }

void JsCanvas::Cls() { host_.call("Cls"); }

void JsCanvas::Line(int16_t flags, float X1, float Y1, float X2, float Y2, const CanvasValue& colour)
{
    host_.call("Line", flags, X1, Y1, X2, Y2, js_value(colour));
}

void JsCanvas::Circle(int16_t flags, float X, float Y, float radius, const CanvasValue& colour,
    const CanvasValue& start, const CanvasValue& end, const CanvasValue& aspect)
{
    host_.call("Circle", flags, X, Y, radius, js_value(colour), js_value(start), js_value(end), js_value(aspect));
}

} // namespace vellum::web
