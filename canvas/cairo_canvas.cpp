/*
 * Turns Cls, Line and Circle calls in canvas units into Cairo paths, fills and strokes. A drawing
 * call reads its arguments and the context first, maps coordinates to pixels through view_, then
 * compares the shape with the pen's reach: a shape within it is traced as given, one that crosses
 * it is cut down, and one with nothing left to show returns unpainted. Fill and outline replay the
 * same trace, and check() ends the call by turning a Cairo failure into an exception.
 */
#include "vellum/canvas/cairo_canvas.h"

#include <cmath>

#include <utility>
#include <vector>

#include <cairo.h>

#include "vellum/canvas/cairo_status.h"
#include "vellum/canvas/fill_style.h"
#include "vellum/canvas/page_reach.h"
#include "vellum/canvas/pen_style.h"
#include "vellum/canvas/shape_paint.h"
#include "vellum/tokens/error_codes.h"
#include "vellum/view/canvas_number.h"

namespace vellum {

namespace {

// Control-point distance of a cubic Bezier quarter ellipse, relative to the radius.
constexpr double quarter_curve = 0.5522847498307936;

// Goes round from the rightmost point in four quarter curves, each control point lying along the
// tangent at its end: with rx = 100 that is about 55.2 pixels from the end point.
void trace_ellipse(cairo_t* context, double cx, double cy, double rx, double ry)
{
    const double kx = rx * quarter_curve;
    const double ky = ry * quarter_curve;
    cairo_move_to(context, cx + rx, cy);
    cairo_curve_to(context, cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    cairo_curve_to(context, cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    cairo_curve_to(context, cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    cairo_curve_to(context, cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    cairo_close_path(context);
}

// Needs at least one corner, as front() on an empty vector is undefined; Circle returns before
// tracing when there are none.
void trace_polygon(cairo_t* context, const std::vector<Point>& corners)
{
    cairo_move_to(context, corners.front().x, corners.front().y);
    for (const Point& corner : corners) {
        cairo_line_to(context, corner.x, corner.y);
    }
    cairo_close_path(context);
}

// The reach beyond which nothing that pen draws on context shows.
Box reach_of_pen(cairo_t* context, const PenLook& pen)
{
    return reach_of(context, pen.inside ? 2 * pen.width : pen.width);
}

// Hatch lines keep to a grid fixed to the canvas, so they scroll with the shapes.
HatchGrid hatch_grid(const CanvasView& view) noexcept
{
    // With origin_x 150 at 15 units to a pixel the shift is -10, which fmod brings to -2: the same
    // grid, since the lines repeat every 8 pixels.
    return {std::fmod(-view.origin_x / view.units_per_pixel, hatch_spacing),
        std::fmod(-view.origin_y / view.units_per_pixel, hatch_spacing)};
}

} // namespace

CairoCanvas::CairoCanvas(cairo_t* context, CanvasView view)
{
    // The view goes first because it can throw: the destructor does not run for a half-built
    // canvas, so a reference taken earlier would leak.
    set_view(view);
    set_context(context);
}

CairoCanvas::CairoCanvas(CairoCanvas&& other) noexcept
    : context_(std::exchange(other.context_, nullptr))
    , view_(other.view_)
    , background_(other.background_)
    , fore_colour_(other.fore_colour_)
    , fill_colour_(other.fill_colour_)
    , fill_style_(other.fill_style_)
    , draw_width_(other.draw_width_)
    , draw_style_(other.draw_style_)
{
}

CairoCanvas& CairoCanvas::operator=(CairoCanvas&& other) noexcept
{
    // Without this test a self-assignment would release the context and then keep a null one.
    if (this != &other) {
        set_context(nullptr);
        // Takes over the other canvas's reference without adding one, and leaves it null so that
        // its destructor releases nothing.
        context_ = std::exchange(other.context_, nullptr);
        view_ = other.view_;
        background_ = other.background_;
        fore_colour_ = other.fore_colour_;
        fill_colour_ = other.fill_colour_;
        fill_style_ = other.fill_style_;
        draw_width_ = other.draw_width_;
        draw_style_ = other.draw_style_;
    }
    return *this;
}

CairoCanvas::~CairoCanvas() { set_context(nullptr); }

void CairoCanvas::set_context(cairo_t* context) noexcept
{
    // The new reference comes before the old release: when the same context is set again and this
    // canvas holds the last reference, the other order would destroy it.
    if (context != nullptr)
        cairo_reference(context);
    if (context_ != nullptr)
        cairo_destroy(context_);
    context_ = context;
}

void CairoCanvas::set_view(CanvasView view)
{
    // The negated comparison also rejects NaN, while infinity needs the second test. A throw
    // leaves the old view in place.
    if (!(view.units_per_pixel > 0) || !std::isfinite(view.units_per_pixel))
        throw errors::invalid_argument_error();
    view_ = view;
}

// A Cairo context keeps its first error and ignores later drawing, so one check after the last
// step covers the whole call.
void CairoCanvas::check() const { throw_if_failed(cairo_status(context_)); }

cairo_t* CairoCanvas::context() const
{
    if (context_ == nullptr)
        throw errors::invalid_argument_error();
    return context_;
}

void CairoCanvas::Cls()
{
    cairo_t* drawing = context();
    set_source_colour(drawing, background_);
    cairo_paint(drawing);
    check();
}

void CairoCanvas::Line(int16_t flags, float X1, float Y1, float X2, float Y2, const CanvasValue& colour)
{
    // Read before the context is asked for, so a bad colour throws its own error even when there
    // is no context.
    const int32_t outline = colour_from(colour);
    cairo_t* drawing = context();
    const double x1 = view_.pixel_x(X1);
    const double y1 = view_.pixel_y(Y1);
    const double x2 = view_.pixel_x(X2);
    const double y2 = view_.pixel_y(Y2);
    const PenLook pen = pen_look(draw_style_, draw_width_);
    const Box reach = reach_of_pen(drawing, pen);
    const bool whole = within(reach, x1, y1, x2, y2);
    if ((flags & canvas_flags::box) != 0) {
        Box cut{x1, y1, x2, y2};
        if (!whole && !box_within(reach, x1, y1, x2, y2, cut)) {
            return;
        }
        // The trace holds copies of the cut edges and runs for both the fill and the outline, the
        // outline last so that it lies on top.
        const PathTrace box = [=] {
            cairo_rectangle(drawing, cut.left, cut.top, cut.right - cut.left, cut.bottom - cut.top);
        };
        paint_fill(drawing, box, fill_look(fill_style_), fill_colour_, hatch_grid(view_));
        paint_outline(drawing, box, pen, outline, true);
    } else {
        Point from{x1, y1};
        Point to{x2, y2};
        // The finite test comes first, so segment_within never sees an infinite or NaN end.
        if (!whole && (!is_finite_box(x1, y1, x2, y2) || !segment_within(reach, from, to))) {
            return;
        }
        const PathTrace segment = [=] {
            cairo_move_to(drawing, from.x, from.y);
            cairo_line_to(drawing, to.x, to.y);
        };
        paint_outline(drawing, segment, pen, outline, false);
    }
    check();
}

void CairoCanvas::Circle(int16_t flags, float X, float Y, float radius, const CanvasValue& colour,
    const CanvasValue& /*start*/, const CanvasValue& /*end*/, const CanvasValue& aspect)
{
    // Without their flags, colour and aspect are not read at all, so an empty value there does not
    // throw.
    const int32_t outline = (flags & canvas_flags::colour) != 0 ? colour_from(colour) : fore_colour_;
    const double ratio = (flags & canvas_flags::aspect) != 0 ? number_from(aspect) : 1.0;
    cairo_t* drawing = context();
    // Not a structured binding: clang 14, which builds the fuzz targets, cannot capture one.
    const EllipseRadii radii = ellipse_radii(radius / view_.units_per_pixel, ratio);
    const double cx = view_.pixel_x(X);
    const double cy = view_.pixel_y(Y);
    const PenLook pen = pen_look(draw_style_, draw_width_);
    const Box reach = reach_of_pen(drawing, pen);
    const double left = cx - radii.horizontal;
    const double top = cy - radii.vertical;
    const double right = cx + radii.horizontal;
    const double bottom = cy + radii.vertical;
    PathTrace ellipse = [=] { trace_ellipse(drawing, cx, cy, radii.horizontal, radii.vertical); };
    if (!within(reach, left, top, right, bottom)) {
        // An empty list stands both for non-finite bounds and for an ellipse with nothing to show,
        // so one test below ends the call.
        const std::vector<Point> corners = is_finite_box(left, top, right, bottom)
                                               ? ellipse_within(reach, {cx, cy}, radii.horizontal, radii.vertical)
                                               : std::vector<Point>{};
        if (corners.empty()) {
            return;
        }
        // Captured by copy, because corners goes out of scope before the painting calls run the
        // trace.
        ellipse = [=] { trace_polygon(drawing, corners); };
    }
    paint_fill(drawing, ellipse, fill_look(fill_style_), fill_colour_, hatch_grid(view_));
    paint_outline(drawing, ellipse, pen, outline, true);
    check();
}

} // namespace vellum
