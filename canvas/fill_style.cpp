/*
 * Maps a fill style code to a solid fill, a set of hatch line families or nothing, and strokes
 * such families across the current clip. A caller confines the hatch to a shape by clipping to it
 * first.
 */
#include "vellum/canvas/fill_style.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vellum {

namespace {

constexpr HatchLines horizontal{0, 1};
constexpr HatchLines vertical{1, 0};
// y grows downwards, so x + y = c rises to the right and x - y = c falls.
constexpr HatchLines upward{1, 1};
constexpr HatchLines downward{1, -1};

// These arrays have static storage, so the spans that fill_look returns stay valid.
constexpr std::array horizontal_hatch{horizontal};
constexpr std::array vertical_hatch{vertical};
constexpr std::array upward_hatch{upward};
constexpr std::array downward_hatch{downward};
constexpr std::array cross_hatch{horizontal, vertical};
constexpr std::array diagonal_cross_hatch{upward, downward};

void trace_family(cairo_t* context, HatchLines lines, double x1, double y1, double x2, double y2)
{
    const double a = lines.normal_x;
    const double b = lines.normal_y;
    // The lines run through pixel centres (i + 0.5, j + 0.5) with a·i + b·j a multiple of the spacing.
    const double offset = (a + b) / 2;
    // Over a rectangle a·x + b·y is smallest and largest at corners, so these four values bound
    // the lines that can cross it.
    const std::array corners{a * x1 + b * y1, a * x1 + b * y2, a * x2 + b * y1, a * x2 + b * y2};
    const auto [low, high] = std::ranges::minmax(corners);
    // Starts on the grid line at or before low: for horizontal lines with y from 10 to 30, at 8.5,
    // then 16.5 and 24.5.
    for (double c = std::floor((low - offset) / hatch_spacing) * hatch_spacing + offset; c <= high;
         c += hatch_spacing) {
        // Horizontal lines have a = 0, so they cannot be solved for x.
        if (a == 0) {
            cairo_move_to(context, x1, c / b);
            cairo_line_to(context, x2, c / b);
        } else {
            cairo_move_to(context, (c - b * y1) / a, y1);
            cairo_line_to(context, (c - b * y2) / a, y2);
        }
    }
}

} // namespace

FillLook fill_look(int32_t fill_style)
{
    switch (fill_style) {
    case 0:
        return {true, {}};
    case 2:
        return {false, horizontal_hatch};
    case 3:
        return {false, vertical_hatch};
    case 4:
        return {false, upward_hatch};
    case 5:
        return {false, downward_hatch};
    case 6:
        return {false, cross_hatch};
    case 7:
        return {false, diagonal_cross_hatch};
    default:
        return {false, {}};
    }
}

void stroke_hatch(cairo_t* context, std::span<const HatchLines> hatch, HatchGrid grid)
{
    cairo_save(context);
    // An unshifted grid keeps the surface's own transformation untouched.
    if (grid.x != 0 || grid.y != 0)
        cairo_translate(context, grid.x, grid.y);
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    // Read after the shift, so the extents are in the grid's coordinates and still cover the whole
    // clip.
    cairo_clip_extents(context, &x1, &y1, &x2, &y2);
    cairo_new_path(context);
    for (HatchLines lines : hatch)
        trace_family(context, lines, x1, y1, x2, y2);
    cairo_set_line_width(context, 1);
    // Clears a dash the context may carry; the restore below brings it back.
    cairo_set_dash(context, nullptr, 0, 0);
    cairo_stroke(context);
    cairo_restore(context);
}

} // namespace vellum
