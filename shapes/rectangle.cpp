/*
 * Draws the sorted box with one Line call and takes its record format from BoxShape.
 */
#include "shapes/rectangle.h"

namespace vellum {

void vl_Rectangle::Draw()
{
    const auto canvas = write_drawing_style();
    const CanvasValue colour = canvas->ForeColor();
    canvas->Line(canvas_flags::box_line, X1(), Y1(), X2(), Y2(), colour);
}

const vl_Shape::Format& vl_Rectangle::format() const
{
    static const Format rectangle = box_format(u"Rectangle");
    return rectangle;
}

} // namespace vellum
