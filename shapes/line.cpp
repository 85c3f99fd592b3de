#include "shapes/line.h"

#include "tokens/geometry.h"

namespace vellum {

void vl_Line::Draw()
{
    const auto canvas = write_drawing_style();
    const CanvasValue colour = canvas->ForeColor();
    canvas->Line(6, X1, Y1, X2, Y2, colour);
}

bool vl_Line::IsAt(float X, float Y) const
{
    return SegmentDistance(X, Y, X1, Y1, X2, Y2) < hit_distance;
}

PropertyTable vl_Line::properties()
{
    PropertyTable table{{{
        {u"X1", SingleField{&X1, 0}},
        {u"Y1", SingleField{&Y1, 0}},
        {u"X2", SingleField{&X2, 120}},
        {u"Y2", SingleField{&Y2, 120}},
    }}, 4};
    add_shared_properties(table);
    return table;
}

} // namespace vellum
