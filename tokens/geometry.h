#pragma once

// Geometry shared by the shapes, with the rounding of every step to single
// precision that hit tests and drawings rely on. Overflow of a rounding
// throws the overflow error.

#include <cmath>

#include "vellum/tokens/single_rounding.h"

namespace vellum {

namespace geometry_steps {

// Each difference of two singles is taken in double and rounded once.
inline float difference(SingleSteps& steps, float a, float b) { return steps.rounded(static_cast<double>(a) - b); }

inline float length(SingleSteps& steps, float ex, float ey)
{
    const double x = ex;
    const double y = ey;
    return steps.rounded(std::sqrt(y * y + x * x));
}

} // namespace geometry_steps

// Distance from the point (X, Y) to the segment from (X1, Y1) to (X2, Y2).
// Inline: ObjectAt asks it of every line it passes.
inline float SegmentDistance(float X, float Y, float X1, float Y1, float X2, float Y2)
{
    using geometry_steps::difference;
    using geometry_steps::length;
    SingleSteps steps;
    const float dx = difference(steps, X2, X1);
    const float dy = difference(steps, Y2, Y1);
    // Measured from (EX, EY) on the segment, chosen below.
    float ex = X1;
    float ey = Y1;
    if (dx != 0 || dy != 0) {
        const double sum = (static_cast<double>(Y) - Y1) * dy + (static_cast<double>(X) - X1) * dx;
        const float t = steps.rounded(sum / (static_cast<double>(dy) * dy + static_cast<double>(dx) * dx));
        if (t > 1) {
            ex = X2;
            ey = Y2;
        } else if (!(t < 0)) {
            ex = steps.rounded(static_cast<double>(t) * dx + X1);
            ey = steps.rounded(static_cast<double>(dy) * t + Y1);
        }
    }
    const float distance = length(steps, difference(steps, X, ex), difference(steps, Y, ey));
    steps.check();
    return distance;
}

} // namespace vellum
