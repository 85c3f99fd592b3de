#include "shapes/ellipse.h"

#include "tokens/geometry.h"

namespace vellum {

void vl_Ellipse::Draw()
{
    const auto canvas = write_drawing_style();
    DrawEllipse(*canvas, X1(), Y1(), X2(), Y2());
}

const vl_Shape::Format& vl_Ellipse::format() const
{
    static const Format ellipse{u"Ellipse", box_properties()};
    return ellipse;
}

} // namespace vellum
