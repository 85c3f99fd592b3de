/*
 * Tells a shape's kind from its record text and computes plain geometry values for moves and
 * drags, without touching a shape object.
 */
#include "vellum/editor/shape_geometry.h"

#include <cmath>

#include "vellum/tokens/error_codes.h"

namespace vellum::editor {

// The match is case-sensitive and includes the bracket, so a longer name that merely begins with a
// kind's name is refused.
ShapeKind kind_of_record(std::u16string_view record)
{
    constexpr struct {
        std::u16string_view prefix;
        ShapeKind kind;
    } kinds[] = {
        {u"Circle(", ShapeKind::circle},
        {u"Ellipse(", ShapeKind::ellipse},
        {u"Line(", ShapeKind::line},
        {u"Rectangle(", ShapeKind::rectangle},
    };
    for (const auto& kind : kinds) {
        if (record.starts_with(kind.prefix))
            return kind.kind;
    }
    throw errors::invalid_argument_error();
}

// The radius is copied unchanged, and the second point moves even for a circle, where it carries
// no meaning.
ShapeGeometry ShapeGeometry::moved(double dx, double dy) const
{
    ShapeGeometry result = *this;
    result.x1 = static_cast<float>(x1 + dx);
    result.y1 = static_cast<float>(y1 + dy);
    result.x2 = static_cast<float>(x2 + dx);
    result.y2 = static_cast<float>(y2 + dy);
    return result;
}

ShapeGeometry dragged_geometry(ShapeKind kind, float from_x, float from_y, float to_x, float to_y)
{
    ShapeGeometry geometry{kind, from_x, from_y, to_x, to_y};
    // A drag from (0, 0) to (30, 40) gives radius 50.
    if (kind == ShapeKind::circle)
        geometry.radius = static_cast<float>(std::hypot(double{to_x} - from_x, double{to_y} - from_y));
    return geometry;
}

} // namespace vellum::editor
