#pragma once

#include <cstdint>
#include <span>

namespace vellum {

// How a DrawStyle code and a DrawWidth stroke an outline.
struct PenLook {
    bool visible;
    // The outline is kept inside a closed shape instead of centred on its edge.
    bool inside;
    // In pixels, at least 1.
    double width;
    // Dash and gap lengths in pixels; empty for a solid line.
    std::span<const double> dashes;
};

// 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 transparent,
// 6 inside solid; any other code is solid. Dashes apply only 1 pixel wide;
// a wider pen is solid. A width of 0 or less is 1 pixel.
PenLook pen_look(int32_t draw_style, int16_t draw_width);

} // namespace vellum
