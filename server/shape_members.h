/*
 * Makes table entries at compile time, so that the shapes' tables need not repeat them. Each
 * template takes a method's address through the interface it is given, so an interface lacking
 * that method fails to compile. A table strings the pieces together with joined, which keeps their
 * order.
 */
#pragma once

// The table entries every shape interface has, for that interface; each
// shape's table puts them in its own order with its own identifiers.

#include <algorithm>
#include <array>
#include <cstddef>

#include "vellum/server/interfaces.h"
#include "vellum/server/member_invoker.h"

namespace vellum::server {

// One table from pieces in order.
template <size_t... sizes>
consteval std::array<Member, (sizes + ...)> joined(const std::array<Member, sizes>&... pieces)
{
    // The comma fold runs left to right, so next has moved past one piece before the following one
    // is copied. For the rectangle, pieces of 2, 12 and 5 entries start at 0, 2 and 14 and fill
    // 19.
    std::array<Member, (sizes + ...)> table{};
    size_t next = 0;
    ((std::copy(pieces.begin(), pieces.end(), table.begin() + next), next += pieces.size()), ...);
    return table;
}

// The canvas is an object, so it is set by putref and not by put; both entries share one
// identifier.
template <class I>
consteval std::array<Member, 2> canvas_property()
{
    return {get_member<&I::get_Canvas>(u"Canvas", 0x40030000, ValueType::object),
        putref_member<&I::putref_Canvas>(u"Canvas", 0x40030000, ValueType::object)};
}

// DrawWidth, ForeColor, FillColor, FillStyle, DrawStyle and Selected, each
// a get and a put, numbered on from first.
template <class I>
consteval std::array<Member, 12> attribute_members(DISPID first)
{
    using T = ValueType;
    // Each get and put pair shares an identifier, so the caller must keep six free from first on.
    // With first at 0x40030005, FillStyle gets 0x40030008.
    return {get_member<&I::get_DrawWidth>(u"DrawWidth", first, T::int16),
        put_member<&I::put_DrawWidth>(u"DrawWidth", first, T::int16),
        get_member<&I::get_ForeColor>(u"ForeColor", first + 1, T::colour),
        put_member<&I::put_ForeColor>(u"ForeColor", first + 1, T::colour),
        get_member<&I::get_FillColor>(u"FillColor", first + 2, T::colour),
        put_member<&I::put_FillColor>(u"FillColor", first + 2, T::colour),
        get_member<&I::get_FillStyle>(u"FillStyle", first + 3, T::int32),
        put_member<&I::put_FillStyle>(u"FillStyle", first + 3, T::int32),
        get_member<&I::get_DrawStyle>(u"DrawStyle", first + 4, T::int32),
        put_member<&I::put_DrawStyle>(u"DrawStyle", first + 4, T::int32),
        get_member<&I::get_Selected>(u"Selected", first + 5, T::boolean),
        put_member<&I::put_Selected>(u"Selected", first + 5, T::boolean)};
}

// One number for both Serialization entries, whichever the shape interface.
inline constexpr DISPID serialization_dispid = 0x68030000;

// Separate from the put because a table may place other members between the two, as the
// rectangle's does with Draw.
template <class I>
consteval Member serialization_get()
{
    return get_member<&I::get_Serialization>(u"Serialization", serialization_dispid, ValueType::text);
}

template <class I>
consteval Member serialization_put()
{
    // The last argument names the put's parameter, as u"obj" does for the picture's
    // SelectedObject.
    return put_member<&I::put_Serialization>(u"Serialization", serialization_dispid, ValueType::text,
        u"new_serialization");
}

template <class I>
consteval Member draw_member(DISPID dispid)
{
    return method_member<&I::Draw>(u"Draw", dispid);
}

template <class I>
consteval Member is_at_member(DISPID dispid)
{
    return method_member<&I::IsAt>(u"IsAt", dispid, {{u"X", ValueType::single}, {u"Y", ValueType::single}},
        ValueType::boolean);
}

// Compiled only for the tables that ask for it, so an interface without SetCoordinates can still
// use the other pieces.
template <class I>
consteval Member set_coordinates_member(DISPID dispid)
{
    using T = ValueType;
    return method_member<&I::SetCoordinates>(u"SetCoordinates", dispid,
        {{u"X1", T::single}, {u"Y1", T::single}, {u"X2", T::single}, {u"Y2", T::single}});
}

// A get and a put of a single-precision field.
template <auto getter, auto putter>
consteval std::array<Member, 2> single_property(std::u16string_view name, DISPID dispid)
{
    return {get_member<getter>(name, dispid, ValueType::single), put_member<putter>(name, dispid, ValueType::single)};
}

} // namespace vellum::server
