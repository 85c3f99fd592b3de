/*
 * Turns a style code and a width into the look of a pen. The dash spans point into the arrays
 * below, which live as long as the program.
 */
#include "vellum/canvas/pen_style.h"

#include <algorithm>
#include <array>

namespace vellum {

namespace {

constexpr std::array dash{6.0, 4.0};
constexpr std::array dot{2.0, 2.0};
constexpr std::array dash_dot{6.0, 3.0, 2.0, 3.0};
constexpr std::array dash_dot_dot{6.0, 3.0, 2.0, 3.0, 2.0, 3.0};

std::span<const double> dashes_of(int32_t draw_style)
{
    switch (draw_style) {
    case 1:
        return dash;
    case 2:
        return dot;
    case 3:
        return dash_dot;
    case 4:
        return dash_dot_dot;
    default:
        return {};
    }
}

} // namespace

PenLook pen_look(int32_t draw_style, int16_t draw_width)
{
    // Clamped before the comparison with 1, so style 2 at width 0 still gets its 2, 2 dots.
    const double width = std::max<int16_t>(draw_width, 1);
    return PenLook{
        .visible = draw_style != 5,
        .inside = draw_style == 6,
        .width = width,
        .dashes = width == 1 ? dashes_of(draw_style) : std::span<const double>{},
    };
}

} // namespace vellum
