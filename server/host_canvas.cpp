/*
 * Turns the core's drawing calls into late-bound calls on a host's object: properties are put and
 * methods called by name through the NamedDispatch, with arguments packed as variants. The last
 * two functions convert between a host's object and the core's canvas pointer.
 */
#include "vellum/server/host_canvas.h"

#include <array>

#include "vellum/server/canvas_value.h"

namespace vellum::server {

namespace {

// A single passed by reference: the canvas sees VT_BYREF | VT_R4 pointing
// at value, which must outlive the call.
com::Variant by_reference(float& value) noexcept
{
    com::Variant reference;
    VARIANT* raw = reference.put();
    // VT_BYREF owns nothing: VariantClear leaves the float alone.
    raw->vt = VT_BYREF | VT_R4;
    raw->pfltVal = &value;
    return reference;
}

} // namespace

void HostCanvas::ForeColor(int32_t colour) { canvas_.put(u"ForeColor", com::Variant(colour)); }

CanvasValue HostCanvas::ForeColor() { return held_value(canvas_.get(u"ForeColor")); }

void HostCanvas::FillStyle(int32_t style) { canvas_.put(u"FillStyle", com::Variant(style)); }

void HostCanvas::FillColor(int32_t colour) { canvas_.put(u"FillColor", com::Variant(colour)); }

void HostCanvas::DrawWidth(int16_t width) { canvas_.put(u"DrawWidth", com::Variant(width)); }

void HostCanvas::DrawStyle(int32_t style) { canvas_.put(u"DrawStyle", com::Variant(style)); }

void HostCanvas::Cls() { canvas_.call(u"Cls", {}); }

void HostCanvas::Line(int16_t flags, float X1, float Y1, float X2, float Y2, const CanvasValue& colour)
{
    // The coordinates are this function's own copies, so the pointers to them hold until the call
    // returns, and a canvas that writes through them does not change the caller's values.
    std::array arguments{com::Variant(flags), by_reference(X1), by_reference(Y1), by_reference(X2), by_reference(Y2),
        variant_of(colour)};
    canvas_.call(u"Line", arguments);
}

void HostCanvas::Circle(int16_t flags, float X, float Y, float radius, const CanvasValue& colour,
    const CanvasValue& start, const CanvasValue& end, const CanvasValue& aspect)
{
    std::array arguments{com::Variant(flags), by_reference(X), by_reference(Y), by_reference(radius),
        variant_of(colour), variant_of(start), variant_of(end), variant_of(aspect)};
    canvas_.call(u"Circle", arguments);
}

std::shared_ptr<Canvas> host_canvas(IDispatch* canvas)
{
    // Each call makes a new HostCanvas, so compare the objects behind two canvases, not the
    // pointers.
    return canvas == nullptr ? nullptr : std::make_shared<HostCanvas>(com::ComPtr<IDispatch>(canvas));
}

com::ComPtr<IDispatch> host_object_of(const std::shared_ptr<Canvas>& canvas) noexcept
{
    // The cast gives null both for an empty pointer and for a canvas of another class.
    const auto* host = dynamic_cast<const HostCanvas*>(canvas.get());
    return host == nullptr ? nullptr : com::ComPtr<IDispatch>(host->object());
}

} // namespace vellum::server
