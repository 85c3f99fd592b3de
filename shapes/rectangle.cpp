/*
 * Draws a box through the canvas's Line call, with the property table that box kinds share.
 */
#include "vellum/shapes/rectangle.h"

#include "vellum/shapes/shape_format.h"

namespace vellum {

void vl_Rectangle::Draw()
{
    const auto canvas = write_drawing_style();
    const CanvasValue colour = canvas->ForeColor();
    // box_line is 6 | 16 = 22; without the 16 bit, Line would draw the box's diagonal.
    canvas->Line(canvas_flags::box_line, X1(), Y1(), X2(), Y2(), colour);
}

const vl_Shape::Format& vl_Rectangle::format() const
{
    static constexpr auto properties = box_properties();
    static constexpr Format rectangle = format_of<properties>(kind_word());
    return rectangle;
}

vl_Rectangle::vl_Rectangle() { SetDefaults(vl_Rectangle::format()); }

} // namespace vellum
