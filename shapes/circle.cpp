#include "shapes/circle.h"

#include "tokens/single.h"

namespace vellum {

void vl_Circle::Draw()
{
    const auto canvas = write_drawing_style();
    const CanvasValue colour = canvas->ForeColor();
    canvas->Circle(2, X0, Y0, Radius, colour, not_given(), not_given(), not_given());
}

bool vl_Circle::IsAt(float X, float Y) const
{
    const double dx = rounded_to_single(static_cast<double>(X0) - X);
    const double dy = rounded_to_single(static_cast<double>(Y0) - Y);
    const float distance_squared = rounded_to_single(dy * dy + dx * dx);
    const float radius_squared = rounded_to_single(static_cast<double>(Radius) * Radius);
    return radius_squared > distance_squared;
}

PropertyTable vl_Circle::properties()
{
    PropertyTable table{{{
        {u"X0", SingleField{&X0, 0}},
        {u"Y0", SingleField{&Y0, 0}},
        {u"Radius", SingleField{&Radius, 120}},
    }}, 3};
    add_shared_properties(table);
    return table;
}

} // namespace vellum
