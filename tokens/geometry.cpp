/*
 * Measures from a point to the nearest point of a segment, rounding intermediate results to single
 * so that an overflow throws at the step where it happens.
 */
#include "tokens/geometry.h"

#include <cmath>

#include "tokens/single.h"

namespace vellum {

namespace {

// Each difference of two singles is taken in double and rounded once.
float difference(float a, float b) { return rounded_to_single(static_cast<double>(a) - b); }

float length(float ex, float ey)
{
    const double x = ex;
    const double y = ey;
    return rounded_to_single(std::sqrt(y * y + x * x));
}

} // namespace

float SegmentDistance(float X, float Y, float X1, float Y1, float X2, float Y2)
{
    const float dx = difference(X2, X1);
    const float dy = difference(Y2, Y1);
    // A segment of no length would make the division below 0 / 0.
    if (dx == 0 && dy == 0) {
        return length(difference(X, X1), difference(Y, Y1));
    }

    // t is the foot point's place along the segment, 0 to 1. For (20, 50) and (0, 0)-(0, 100) it
    // is 5000 / 10000 = 0.5, the foot is (0, 50) and the distance 20.
    const double sum = (static_cast<double>(Y) - Y1) * dy + (static_cast<double>(X) - X1) * dx;
    const float t = rounded_to_single(sum / (static_cast<double>(dy) * dy + static_cast<double>(dx) * dx));
    if (t < 0) {
        return length(difference(X, X1), difference(Y, Y1));
    }
    if (t > 1) {
        return length(difference(X, X2), difference(Y, Y2));
    }
    const float fx = rounded_to_single(static_cast<double>(t) * dx + X1);
    const float fy = rounded_to_single(static_cast<double>(dy) * t + Y1);
    return length(difference(X, fx), difference(Y, fy));
}

} // namespace vellum
