#pragma once

// Keeping one drawing call's work in proportion to the page: Cairo's
// work for a path grows with its length (dashes, flattening, the
// polygons of PDF and SVG) and its fixed-point numbers cannot hold
// coordinates far beyond the page, so a shape that reaches far outside
// the page is cut to its part within reach of it first. Beyond the reach
// nothing drawn shows on the page, the pen's width included; a cut shape
// looks the same on the page, but for where its dashes start.

#include <vector>

#include <cairo.h>

namespace vellum {

struct Point {
    double x;
    double y;
};

// An axis-aligned box, left <= right and top <= bottom.
struct Box {
    double left;
    double top;
    double right;
    double bottom;
};

// The box around the clip of context, in its user space, beyond which
// nothing stroked with a pen of pen_width shows.
Box reach_of(cairo_t* context, double pen_width);

// Whether the box spanned by the two points lies within reach (so each
// coordinate is a finite number). What does not is cut by one of the below.
bool within(const Box& reach, double x1, double y1, double x2, double y2);
// Whether each coordinate is a finite number: a segment or an ellipse
// that is not has no part to draw, and Cairo, whose fixed-point numbers
// make them huge, must not get it.
bool is_finite_box(double x1, double y1, double x2, double y2);

// The box spanned by the two points, cut to reach, infinite corners
// included; false when they do not meet or a coordinate is not a number.
bool box_within(const Box& reach, double x1, double y1, double x2, double y2, Box& cut);
// The segment cut to reach; false when none of it lies within.
bool segment_within(const Box& reach, Point& from, Point& to);
// The corners of the convex polygon that the ellipse (centre, radii)
// makes with reach, in order round it, flattened to within a tenth of a
// pixel; empty when they do not meet.
std::vector<Point> ellipse_within(const Box& reach, Point centre, double rx, double ry);

} // namespace vellum
