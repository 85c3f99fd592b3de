/*
 * Implements the CanvasDispatch methods by passing them on to canvas_. Errors thrown by the canvas
 * or by a VARIANT conversion are turned into an HRESULT by to_hresult, which wraps each body.
 * Colours and the optional-looking circle arguments travel as CanvasValue, the other arguments as
 * plain numbers.
 */
#include "server/canvas_dispatch.h"

#include "server/canvas_value.h"
#include "server/error_result.h"

namespace vellum::server {

HRESULT CanvasDispatch::put_ForeColor(LONG colour) noexcept
{
    return to_hresult([&] { canvas_->ForeColor(colour); });
}

HRESULT CanvasDispatch::get_ForeColor(VARIANT* colour) noexcept
{
    // A colour kept as a HeldVariant goes out as a copy of that VARIANT, an int32_t as VT_I4.
    return to_hresult(colour, [&] { return variant_of(canvas_->ForeColor()).detach(); });
}

HRESULT CanvasDispatch::put_FillStyle(LONG style) noexcept
{
    return to_hresult([&] { canvas_->FillStyle(style); });
}

HRESULT CanvasDispatch::put_FillColor(LONG colour) noexcept
{
    return to_hresult([&] { canvas_->FillColor(colour); });
}

HRESULT CanvasDispatch::put_DrawWidth(SHORT width) noexcept
{
    return to_hresult([&] { canvas_->DrawWidth(width); });
}

HRESULT CanvasDispatch::put_DrawStyle(LONG style) noexcept
{
    return to_hresult([&] { canvas_->DrawStyle(style); });
}

HRESULT CanvasDispatch::Cls() noexcept
{
    return to_hresult([&] { canvas_->Cls(); });
}

HRESULT CanvasDispatch::Line(SHORT flags, float X1, float Y1, float X2, float Y2, VARIANT colour) noexcept
{
    // The colour keeps its width: VT_I2 arrives as int16_t and is not widened to int32_t.
    return to_hresult([&] { canvas_->Line(flags, X1, Y1, X2, Y2, core_value_of(colour)); });
}

HRESULT CanvasDispatch::Circle(SHORT flags, float X, float Y, float radius, VARIANT colour, VARIANT start, VARIANT end,
                               VARIANT aspect) noexcept
{
    return to_hresult([&] {
        // The conversions may run in either order, but all finish before Circle is entered, so a
        // mismatch in one draws nothing.
        canvas_->Circle(flags, X, Y, radius, core_value_of(colour), core_value_of(start), core_value_of(end),
                        core_value_of(aspect));
    });
}

} // namespace vellum::server
