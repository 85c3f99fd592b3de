#pragma once

// How a shape kind's records are read and written: the format that
// vl_Shape::format() gives, and the helpers that make the kinds' tables of
// properties at compile time. Only the shapes' own sources include it; the
// installed headers show the shapes without the record reader.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "vellum/format/record.h"
#include "vellum/shapes/box_shape.h"
#include "vellum/shapes/shape.h"

namespace vellum {

struct vl_Shape::Format {
    std::u16string_view kind;
    std::span<const Property<vl_Shape>> properties;
    // Every field of properties back to its default.
    void (*reset)(vl_Shape&);
    // The record of a shape of the kind appended, as text and as a file's bytes.
    void (*append_text)(std::u16string&, std::u16string_view kind, const vl_Shape&);
    void (*append_bytes)(std::string&, std::u16string_view kind, const vl_Shape&);
};

inline void vl_Shape::SetDefaults(const Format& own)
{
    own.reset(*this);
    Selected = 0;
}

template <const auto& properties>
constexpr vl_Shape::Format vl_Shape::format_of(std::u16string_view kind)
{
    return {kind, properties, reset_fields<properties, vl_Shape>, append_record<properties, char16_t, vl_Shape>,
        append_record<properties, char, vl_Shape>};
}

template <typename Kind>
constexpr auto vl_Shape::single_property(std::u16string_view key, float Kind::*field, float default_value)
{
    return Property<vl_Shape>{key, SingleField<vl_Shape>{static_cast<float vl_Shape::*>(field), default_value}};
}

template <typename... Geometry>
constexpr auto vl_Shape::with_shared_properties(Geometry... geometry)
{
    return std::array<Property<vl_Shape>, sizeof...(Geometry) + 5>{{
        geometry...,
        {u"DrawWidth", Int16Field<vl_Shape>{&vl_Shape::DrawWidth, 1}},
        {u"ForeColor", Int32Field<vl_Shape>{&vl_Shape::ForeColor, 0}},
        {u"FillColor", Int32Field<vl_Shape>{&vl_Shape::FillColor, 0}},
        {u"FillStyle", Int32Field<vl_Shape>{&vl_Shape::FillStyle, 1, true}},
        {u"DrawStyle", Int32Field<vl_Shape>{&vl_Shape::DrawStyle, 0, true}},
    }};
}

template <typename Kind>
constexpr auto vl_Shape::two_point_properties(float Kind::*X1, float Kind::*Y1, float Kind::*X2, float Kind::*Y2)
{
    return with_shared_properties(single_property(u"X1", X1, 0), single_property(u"Y1", Y1, 0),
        single_property(u"X2", X2, 120), single_property(u"Y2", Y2, 120));
}

// A box kind's table: the corners' properties and the shared ones. Each
// kind keeps its own copy, so that its format is made at compile time.
constexpr auto BoxShape::box_properties()
{
    return two_point_properties(&BoxShape::X1_, &BoxShape::Y1_, &BoxShape::X2_, &BoxShape::Y2_);
}

} // namespace vellum
