#pragma once

// Any core canvas as an automation object that a host can hand to a
// picture's Initialize: ForeColor, FillStyle, FillColor, DrawWidth and
// DrawStyle as properties (ForeColor also read), Cls, Line and Circle as
// methods, reached by name or identifier. Arguments are coerced to the
// core's types; a colour, start, end or aspect argument reaches the canvas
// as the CanvasValue of the VARIANT's value (VT_I4 as int32_t, VT_I2 as
// int16_t, VT_R4 as float; any other type fails with the type-mismatch
// error). The canvas's own errors reach the caller as automation errors.
//
//   auto canvas = vellum::com::make<vellum::server::CanvasAutomationObject>(std::make_shared<CairoFileCanvas>(...));
//   picture->Initialize(canvas.get());   // or by name, as VT_DISPATCH

#include <memory>

#include "vellum/server/canvas_automation_interface.h"
#include "vellum/server/canvas_automation_members.h"
#include "vellum/server/dispatchable.h"
#include "vellum/shapes/canvas.h"

namespace vellum::server {

class CanvasAutomationObject final
    : public Dispatchable<CanvasAutomationObject, ICanvasAutomation, canvas_automation_members> {
public:
    // Shares canvas, which must not be null, for as long as this lives.
    explicit CanvasAutomationObject(std::shared_ptr<Canvas> canvas) noexcept : canvas_(std::move(canvas)) {}

    STDMETHOD(put_ForeColor)(LONG colour) noexcept override;
    // The core canvas's value as a VARIANT: an int32_t as VT_I4 and so on.
    STDMETHOD(get_ForeColor)(VARIANT* colour) noexcept override;
    STDMETHOD(put_FillStyle)(LONG style) noexcept override;
    STDMETHOD(put_FillColor)(LONG colour) noexcept override;
    STDMETHOD(put_DrawWidth)(SHORT width) noexcept override;
    STDMETHOD(put_DrawStyle)(LONG style) noexcept override;
    STDMETHOD(Cls)() noexcept override;
    STDMETHOD(Line)(SHORT flags, float X1, float Y1, float X2, float Y2, VARIANT colour) noexcept override;
    STDMETHOD(Circle)
    (SHORT flags, float X, float Y, float radius, VARIANT colour, VARIANT start, VARIANT end,
        VARIANT aspect) noexcept override;

private:
    const std::shared_ptr<Canvas> canvas_;
};

} // namespace vellum::server
