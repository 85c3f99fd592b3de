/*
 * Sorts each axis on its own, as IsAt needs: corners (5, 1) and (2, 8) become (2, 1) and (5, 8).
 */
#include "vellum/shapes/box_shape.h"

#include <utility>

namespace vellum {

void BoxShape::SetCoordinates(float X1, float Y1, float X2, float Y2)
{
    std::tie(X1_, X2_) = X1 < X2 ? std::pair(X1, X2) : std::pair(X2, X1);
    std::tie(Y1_, Y2_) = Y1 < Y2 ? std::pair(Y1, Y2) : std::pair(Y2, Y1);
}

BoxShape::~BoxShape() = default;

} // namespace vellum
