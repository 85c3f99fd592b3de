#include "shapes/box_shape.h"

#include <utility>

namespace vellum {

void BoxShape::SetCoordinates(float X1, float Y1, float X2, float Y2)
{
    std::tie(X1_, X2_) = X1 < X2 ? std::pair(X1, X2) : std::pair(X2, X1);
    std::tie(Y1_, Y2_) = Y1 < Y2 ? std::pair(Y1, Y2) : std::pair(Y2, Y1);
}

bool BoxShape::IsAt(float X, float Y) const
{
    return X1_ <= X && X <= X2_ && Y1_ <= Y && Y <= Y2_;
}

PropertyTable BoxShape::box_properties()
{
    PropertyTable table{{{
        {u"X1", SingleField{&X1_, 0}},
        {u"Y1", SingleField{&Y1_, 0}},
        {u"X2", SingleField{&X2_, 120}},
        {u"Y2", SingleField{&Y2_, 120}},
    }}, 4};
    add_shared_properties(table);
    return table;
}

} // namespace vellum
