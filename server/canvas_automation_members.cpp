/*
 * Describes the canvas interface to the dispatcher, which finds a member here by name or
 * identifier, coerces the arguments to the listed types and calls the bound method.
 */
#include "vellum/server/canvas_automation_members.h"
#include "vellum/server/canvas_automation_interface.h"
#include "vellum/server/member_invoker.h"

namespace vellum::server {

namespace {

using T = ValueType;
using I = ICanvasAutomation;

// ForeColor's put and get share identifier 1; the access flags choose between them. Parameters
// stand first to last, though rgvarg holds positional ones reversed. T::variant keeps an
// argument's own type, so a VT_I2 0 for an omitted colour stays VT_I2.
constexpr Member members[] = {
    put_member<&I::put_ForeColor>(u"ForeColor", 1, T::int32),
    get_member<&I::get_ForeColor>(u"ForeColor", 1, T::variant),
    put_member<&I::put_FillStyle>(u"FillStyle", 2, T::int32),
    put_member<&I::put_FillColor>(u"FillColor", 3, T::int32),
    put_member<&I::put_DrawWidth>(u"DrawWidth", 4, T::int16),
    put_member<&I::put_DrawStyle>(u"DrawStyle", 5, T::int32),
    method_member<&I::Cls>(u"Cls", 6),
    method_member<&I::Line>(u"Line", 7,
        {{u"flags", T::int16}, {u"X1", T::single}, {u"Y1", T::single}, {u"X2", T::single}, {u"Y2", T::single},
            {u"colour", T::variant}}),
    method_member<&I::Circle>(u"Circle", 8,
        {{u"flags", T::int16}, {u"X", T::single}, {u"Y", T::single}, {u"radius", T::single}, {u"colour", T::variant},
            {u"start", T::variant}, {u"end", T::variant}, {u"aspect", T::variant}}),
};

} // namespace

const MemberTable canvas_automation_members{u"Canvas", IID_ICanvasAutomation, members};

} // namespace vellum::server
