#pragma once

#include "vellum/shapes/box_shape.h"
#include "vellum/shapes/circle.h"
#include "vellum/shapes/line.h"
#include "vellum/shapes/shape.h"

namespace vellum {

// shape.IsAt(X, Y) without the virtual call: ObjectAt asks every shape in
// turn, and through the call each test stayed out of line. These are the
// kinds' own IsAt, inline, so the rules stay in one place.
inline bool hits(const vl_Shape& shape, float X, float Y)
{
    switch (shape.hit_test()) {
    case vl_Shape::HitTest::circle:
        return static_cast<const vl_Circle&>(shape).vl_Circle::IsAt(X, Y);
    case vl_Shape::HitTest::line:
        return static_cast<const vl_Line&>(shape).vl_Line::IsAt(X, Y);
    case vl_Shape::HitTest::box:
        return static_cast<const BoxShape&>(shape).BoxShape::IsAt(X, Y);
    }
    return shape.IsAt(X, Y);
}

} // namespace vellum
