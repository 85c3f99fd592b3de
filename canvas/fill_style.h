#pragma once

#include <cstdint>
#include <span>

#include <cairo.h>

namespace vellum {

// One family of parallel hatch lines, normal · (x, y) = constant, in pixels.
struct HatchLines {
    int normal_x;
    int normal_y;
};

// What a FillStyle code paints inside a shape: solid, hatch lines, or nothing.
struct FillLook {
    bool solid;
    std::span<const HatchLines> hatch;
};

// Pixels between neighbouring hatch lines.
inline constexpr double hatch_spacing = 8;

// Where the hatch grid stands, in pixels from the surface's own: the
// shift that keeps it on the same canvas points wherever a view looks.
struct HatchGrid {
    double x;
    double y;
};

// 0 solid, 1 transparent, 2 horizontal, 3 vertical, 4 upward diagonal,
// 5 downward diagonal, 6 cross, 7 diagonal cross; any other code is transparent.
FillLook fill_look(int32_t fill_style);

// Strokes the hatch lines over the whole current clip in the current source,
// 1 pixel wide, hatch_spacing apart, on the grid shifted by grid from the
// surface's, so that neighbouring shapes' hatches line up. Replaces the
// current path.
void stroke_hatch(cairo_t* context, std::span<const HatchLines> hatch, HatchGrid grid);

} // namespace vellum
