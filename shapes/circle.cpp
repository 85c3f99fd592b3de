/*
 * Draws a circle with one Circle call and describes its fields in a table that also serves the
 * constructor.
 */
#include "vellum/shapes/circle.h"

#include "vellum/shapes/shape_format.h"

namespace vellum {

void vl_Circle::Draw()
{
    const auto canvas = write_drawing_style();
    // Read after the style is written, so the call gets the colour the canvas holds by then.
    const CanvasValue colour = canvas->ForeColor();
    canvas->Circle(canvas_flags::coloured_circle, X0, Y0, Radius, colour, not_given(), not_given(), not_given());
}

const vl_Shape::Format& vl_Circle::format() const
{
    static constexpr auto properties = with_shared_properties(single_property(u"X0", &vl_Circle::X0, 0),
        single_property(u"Y0", &vl_Circle::Y0, 0), single_property(u"Radius", &vl_Circle::Radius, 120));
    static constexpr Format circle = format_of<properties>(kind_word());
    return circle;
}

vl_Circle::vl_Circle() : vl_Shape(HitTest::circle) { SetDefaults(vl_Circle::format()); }

} // namespace vellum
