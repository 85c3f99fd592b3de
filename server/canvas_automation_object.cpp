/*
 * Carries automation calls over to the shared C++ canvas. Invoke coerces the arguments through the
 * member table and calls a method here, which forwards them to the canvas, turning VARIANTs into
 * CanvasValues first. The forwarding runs inside to_hresult, so that a canvas error comes out as a
 * failure code rather than as an exception.
 */
#include "vellum/server/canvas_automation_object.h"

#include "vellum/server/canvas_automation.h"

#include "vellum/server/canvas_value.h"
#include "vellum/server/error_result.h"

namespace vellum::server {

HRESULT CanvasAutomationObject::put_ForeColor(LONG colour) noexcept
{
    return to_hresult(IID_ICanvasAutomation, [&] { canvas_->ForeColor(colour); });
}

HRESULT CanvasAutomationObject::get_ForeColor(VARIANT* colour) noexcept
{
    // detach hands the VARIANT's contents over to the result; without it the temporary would clear
    // what the caller is about to receive.
    return to_hresult(IID_ICanvasAutomation, colour, [&] { return variant_of(canvas_->ForeColor()).detach(); });
}

HRESULT CanvasAutomationObject::put_FillStyle(LONG style) noexcept
{
    return to_hresult(IID_ICanvasAutomation, [&] { canvas_->FillStyle(style); });
}

HRESULT CanvasAutomationObject::put_FillColor(LONG colour) noexcept
{
    return to_hresult(IID_ICanvasAutomation, [&] { canvas_->FillColor(colour); });
}

HRESULT CanvasAutomationObject::put_DrawWidth(SHORT width) noexcept
{
    return to_hresult(IID_ICanvasAutomation, [&] { canvas_->DrawWidth(width); });
}

HRESULT CanvasAutomationObject::put_DrawStyle(LONG style) noexcept
{
    return to_hresult(IID_ICanvasAutomation, [&] { canvas_->DrawStyle(style); });
}

HRESULT CanvasAutomationObject::Cls() noexcept
{
    return to_hresult(IID_ICanvasAutomation, [&] { canvas_->Cls(); });
}

HRESULT CanvasAutomationObject::Line(SHORT flags, float X1, float Y1, float X2, float Y2, VARIANT colour) noexcept
{
    // core_value_of is called inside the lambda because it throws on an unsupported type: outside
    // it, the exception would meet noexcept and end the program.
    return to_hresult(IID_ICanvasAutomation, [&] { canvas_->Line(flags, X1, Y1, X2, Y2, core_value_of(colour)); });
}

HRESULT CanvasAutomationObject::Circle(SHORT flags, float X, float Y, float radius, VARIANT colour, VARIANT start,
    VARIANT end, VARIANT aspect) noexcept
{
    return to_hresult(IID_ICanvasAutomation, [&] {
        canvas_->Circle(flags, X, Y, radius, core_value_of(colour), core_value_of(start), core_value_of(end),
            core_value_of(aspect));
    });
}

com::ComPtr<IDispatch> canvas_automation_object(std::shared_ptr<Canvas> canvas)
{
    // The queried pointer holds its own reference, so the object outlives the temporary from make.
    return com::make<CanvasAutomationObject>(std::move(canvas)).query<IDispatch>();
}

} // namespace vellum::server
