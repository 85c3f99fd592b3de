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


} // namespace vellum
