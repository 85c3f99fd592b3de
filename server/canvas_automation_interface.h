#pragma once

// The dispatch interface of CanvasAutomationObject: the canvas contract's
// members as an automation host calls them. Not in the type library.

#include "vellum/com/interface_id.h"
#include "vellum/com/system.h"
#include "vellum/server/guids.h"

struct ICanvasAutomation : IDispatch {
    STDMETHOD(put_ForeColor)(LONG colour) = 0;
    STDMETHOD(get_ForeColor)(VARIANT* colour) = 0;
    STDMETHOD(put_FillStyle)(LONG style) = 0;
    STDMETHOD(put_FillColor)(LONG colour) = 0;
    STDMETHOD(put_DrawWidth)(SHORT width) = 0;
    STDMETHOD(put_DrawStyle)(LONG style) = 0;
    STDMETHOD(Cls)() = 0;
    STDMETHOD(Line)(SHORT flags, float X1, float Y1, float X2, float Y2, VARIANT colour) = 0;
    STDMETHOD(Circle)
    (SHORT flags, float X, float Y, float radius, VARIANT colour, VARIANT start, VARIANT end, VARIANT aspect) = 0;

protected:
    ~ICanvasAutomation() = default;
};

template <>
constexpr const IID& vellum::com::iid_of<ICanvasAutomation>()
{
    return vellum::server::IID_ICanvasAutomation;
}
