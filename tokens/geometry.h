#pragma once

// Geometry shared by the shapes, with the rounding of every step to single
// precision that hit tests and drawings rely on. Overflow of a rounding
// throws the overflow error.

namespace vellum {

// Distance from the point (X, Y) to the segment from (X1, Y1) to (X2, Y2).
float SegmentDistance(float X, float Y, float X1, float Y1, float X2, float Y2);

} // namespace vellum
