#include "vellum/canvas/page_reach.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellum {

namespace {

// How far beyond the page shapes are drawn whole, in page sizes: so far
// that only shapes many times the page are ever cut.
constexpr double reach_in_pages = 8;
// A tenth of a pixel, as Cairo flattens curves by default.
constexpr double flatness = 0.1;
// At most this many corners an arc: far more than any arc within reach needs.
constexpr int max_arc_corners = 4096;

bool inside(const Box& box, Point point)
{
    return point.x >= box.left && point.x <= box.right && point.y >= box.top && point.y <= box.bottom;
}

Point on_ellipse(Point centre, double rx, double ry, double t)
{
    return {centre.x + rx * std::cos(t), centre.y + ry * std::sin(t)};
}

// The parameters in [0, 2π) where the ellipse meets the lines of box's edges.
std::vector<double> crossings(const Box& box, Point centre, double rx, double ry)
{
    std::vector<double> angles;
    const auto add = [&](double t) { angles.push_back(std::fmod(t + 2 * std::numbers::pi, 2 * std::numbers::pi)); };
    for (const double x : {box.left, box.right}) {
        const double c = (x - centre.x) / rx;
        if (std::abs(c) < 1) {
            add(std::acos(c));
            add(-std::acos(c));
        }
    }
    for (const double y : {box.top, box.bottom}) {
        const double s = (y - centre.y) / ry;
        if (std::abs(s) < 1) {
            add(std::asin(s));
            add(std::numbers::pi - std::asin(s));
        }
    }
    std::sort(angles.begin(), angles.end());
    return angles;
}

} // namespace

Box reach_of(cairo_t* context, double pen_width)
{
    Box clip{};
    cairo_clip_extents(context, &clip.left, &clip.top, &clip.right, &clip.bottom);
    const double margin =
        reach_in_pages * std::max({clip.right - clip.left, clip.bottom - clip.top, 1.0}) + 2 * pen_width;
    return {clip.left - margin, clip.top - margin, clip.right + margin, clip.bottom + margin};
}

bool is_finite_box(double x1, double y1, double x2, double y2)
{
    return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
}

bool within(const Box& reach, double x1, double y1, double x2, double y2)
{
    return inside(reach, {x1, y1}) && inside(reach, {x2, y2});
}

bool box_within(const Box& reach, double x1, double y1, double x2, double y2, Box& cut)
{
    cut = {std::max(std::min(x1, x2), reach.left), std::max(std::min(y1, y2), reach.top),
        std::min(std::max(x1, x2), reach.right), std::min(std::max(y1, y2), reach.bottom)};
    return cut.left <= cut.right && cut.top <= cut.bottom;
}

bool segment_within(const Box& reach, Point& from, Point& to)
{
    // Liang and Barsky's: the part of from + s (to - from), s in [0, 1], on the inner side of each edge.
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    double start = 0;
    double end = 1;
    const double sides[4][2] = {{-dx, from.x - reach.left}, {dx, reach.right - from.x}, {-dy, from.y - reach.top},
        {dy, reach.bottom - from.y}};
    for (const auto& [towards, room] : sides) {
        if (towards == 0) {
            if (room < 0) {
                return false;
            }
            continue;
        }
        const double s = room / towards;
        if (towards < 0) {
            start = std::max(start, s);
        } else {
            end = std::min(end, s);
        }
    }
    if (start > end) {
        return false;
    }
    const Point origin = from;
    from = {origin.x + start * dx, origin.y + start * dy};
    to = {origin.x + end * dx, origin.y + end * dy};
    return true;
}

std::vector<Point> ellipse_within(const Box& reach, Point centre, double rx, double ry)
{
    std::vector<Point> corners;
    if (!(rx > 0) || !(ry > 0)) {
        return corners;
    }
    // The arcs of the ellipse inside reach, between the places where it crosses its edges.
    const double radius = std::max(rx, ry);
    const double step = flatness < radius ? 2 * std::acos(1 - flatness / radius) : std::numbers::pi / 2;
    const std::vector<double> angles = crossings(reach, centre, rx, ry);
    for (size_t i = 0; i < angles.size(); ++i) {
        const double from = angles[i];
        const double to = i + 1 < angles.size() ? angles[i + 1] : angles.front() + 2 * std::numbers::pi;
        if (!(to > from) || !inside(reach, on_ellipse(centre, rx, ry, (from + to) / 2))) {
            continue;
        }
        const int pieces = static_cast<int>(std::clamp(std::ceil((to - from) / step), 1.0, double{max_arc_corners}));
        for (int piece = 0; piece <= pieces; ++piece) {
            const Point point = on_ellipse(centre, rx, ry, from + (to - from) * piece / pieces);
            corners.push_back(
                {std::clamp(point.x, reach.left, reach.right), std::clamp(point.y, reach.top, reach.bottom)});
        }
    }
    // With the corners of reach inside the ellipse, they make the convex polygon the two share.
    for (const Point corner : {Point{reach.left, reach.top}, Point{reach.right, reach.top},
             Point{reach.right, reach.bottom}, Point{reach.left, reach.bottom}}) {
        const double u = (corner.x - centre.x) / rx;
        const double v = (corner.y - centre.y) / ry;
        if (u * u + v * v <= 1) {
            corners.push_back(corner);
        }
    }
    if (corners.size() < 3) {
        corners.clear();
        return corners;
    }
    Point middle{0, 0};
    for (const Point& corner : corners) {
        middle.x += corner.x / static_cast<double>(corners.size());
        middle.y += corner.y / static_cast<double>(corners.size());
    }
    std::sort(corners.begin(), corners.end(), [&](const Point& a, const Point& b) {
        return std::atan2(a.y - middle.y, a.x - middle.x) < std::atan2(b.y - middle.y, b.x - middle.x);
    });
    return corners;
}

} // namespace vellum
