/*
 * Draws a segment with one Line call, its ends in the order they are held, and describes them in
 * the table its defaults come from.
 */
#include "vellum/shapes/line.h"

#include "vellum/shapes/shape_format.h"

namespace vellum {

void vl_Line::Draw()
{
    const auto canvas = write_drawing_style();
    // Read after the style is written, not before.
    const CanvasValue colour = canvas->ForeColor();
    canvas->Line(canvas_flags::segment_line, X1, Y1, X2, Y2, colour);
}

const vl_Shape::Format& vl_Line::format() const
{
    static constexpr auto properties = two_point_properties(&vl_Line::X1, &vl_Line::Y1, &vl_Line::X2, &vl_Line::Y2);
    static constexpr Format line = format_of<properties>(kind_word());
    return line;
}

vl_Line::vl_Line() : vl_Shape(HitTest::line) { SetDefaults(vl_Line::format()); }

} // namespace vellum
