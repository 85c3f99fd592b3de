#pragma once

// The drawing that every benchmark works on, as plain values, and the
// same drawing as a picture.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "vellum/document/picture.h"

namespace vellum::bench {

enum class Kind : uint8_t { circle, line, rectangle, ellipse };

// One shape's record fields. For a circle the geometry is X0, Y0, Radius
// (the fourth stays 120); for the others X1, Y1, X2, Y2, a box's corners
// in order.
struct PlainShape {
    Kind kind = Kind::circle;
    std::array<float, 4> geometry{0, 0, 120, 120};
    int16_t draw_width = 1;
    int32_t fore_colour = 0;
    int32_t fill_colour = 0;
    int32_t fill_style = 1;
    int32_t draw_style = 0;
};

// Every kind in turn with varied attributes, about 95 bytes a record;
// the same count always gives the same shapes. Coordinates lie in
// 0..20000, so every shape sits right of and below (-1, -1).
std::vector<PlainShape> mixed_shapes(int count);

// A large drawing as people make one: every kind in turn, each shape
// small, in its own cell of a square grid 100 units a cell (row by row),
// in solid pens 1 to 3 pixels wide and colours, every other one filled
// solid. (The fill and pen patterns of mixed_shapes on every shape make a
// frame of Cairo's patterns, whatever the editor does.)
std::vector<PlainShape> small_shapes(int count);

// Appends the shapes through the picture's factories.
void add_shapes(vl_Picture& picture, std::span<const PlainShape> shapes);

} // namespace vellum::bench
