/*
 * Keeps one origin and one scale, view_, which together say what canvas point each window pixel
 * shows; scrolling, zooming and fitting all work by rewriting them. The scroll ranges are worked
 * out from that view and the drawing's extent, and scroll_to takes positions in the same pixels,
 * so the value of each range leads back to the view it came from. The window's size matters only
 * to the ranges and to fit.
 */
#include "vellum/editor/editor_view.h"

#include <algorithm>
#include <cmath>

namespace vellum::editor {

namespace {

// The window's own span is the least the range covers, so a view scrolled far from the drawing
// still lies inside it. With origin 150, 15 units a pixel, size 400 and an extent from 0 to 3000,
// the value is 10, the window spans 10 to 410, the drawing with its margin -100 to 300, and the
// result runs from -100 to 410.
ScrollRange range_of(double origin, int size, double units_per_pixel, std::optional<double> low,
    std::optional<double> high)
{
    const double value = origin / units_per_pixel;
    double lower = value;
    double upper = value + size;
    if (low && high && std::isfinite(*low) && std::isfinite(*high)) {
        lower = std::min(lower, *low / units_per_pixel - EditorView::scroll_margin);
        upper = std::max(upper, *high / units_per_pixel + EditorView::scroll_margin);
    }
    return {lower, upper, static_cast<double>(size), value};
}

double zoom_limited(double units_per_pixel)
{
    return std::clamp(units_per_pixel, EditorView::min_units_per_pixel, EditorView::max_units_per_pixel);
}

} // namespace

void EditorView::resize(int width, int height) noexcept
{
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void EditorView::scroll_by(double dx, double dy) noexcept
{
    view_.origin_x += dx * view_.units_per_pixel;
    view_.origin_y += dy * view_.units_per_pixel;
}

void EditorView::zoom_at(double factor, double x, double y) noexcept
{
    // Written as a negation so that NaN, which compares false with everything, is refused too.
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    // Unrounded, so that zooming in and out again comes back to the same view.
    const double X = view_.canvas_x(x + 0.5);
    const double Y = view_.canvas_y(y + 0.5);
    // The origin must be worked out from the scale after limiting, or the point would slide away
    // at the zoom limits. With origin 0, 15 units a pixel, x = 100 and factor 2, X is 1500, the
    // scale becomes 7.5 and the origin 1500 - 750 = 750.
    view_.units_per_pixel = zoom_limited(view_.units_per_pixel / factor);
    view_.origin_x = X - x * view_.units_per_pixel;
    view_.origin_y = Y - y * view_.units_per_pixel;
}

double EditorView::precision() const noexcept
{
    if (view_.units_per_pixel >= 1)
        return 1;
    // At 0.05 units a pixel the logarithm is about -1.3, its floor -2 and the step 0.01.
    return std::pow(10.0, std::floor(std::log10(view_.units_per_pixel)));
}

float EditorView::rounded(double X) const noexcept
{
    const double step = precision();
    return static_cast<float>(std::round(X / step) * step);
}

ScrollRange EditorView::horizontal_range(const std::optional<CanvasBox>& extent) const noexcept
{
    return range_of(view_.origin_x, width_, view_.units_per_pixel, extent ? std::optional(extent->left) : std::nullopt,
        extent ? std::optional(extent->right) : std::nullopt);
}

ScrollRange EditorView::vertical_range(const std::optional<CanvasBox>& extent) const noexcept
{
    return range_of(view_.origin_y, height_, view_.units_per_pixel, extent ? std::optional(extent->top) : std::nullopt,
        extent ? std::optional(extent->bottom) : std::nullopt);
}

void EditorView::scroll_to(double x, double y) noexcept
{
    // An origin that is not finite would spoil every later conversion and scroll.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    view_.origin_x = x * view_.units_per_pixel;
    view_.origin_y = y * view_.units_per_pixel;
}

void EditorView::fit(const std::optional<CanvasBox>& extent) noexcept
{
    const bool finite = extent && std::isfinite(extent->left) && std::isfinite(extent->right) &&
                        std::isfinite(extent->top) && std::isfinite(extent->bottom);
    if (!finite) {
        view_ = CanvasView{};
        return;
    }
    // At least one pixel of room, so that a window smaller than its two margins never divides by
    // zero or turns the scale negative.
    const double room_x = std::max(width_ - 2 * fit_margin, 1);
    const double room_y = std::max(height_ - 2 * fit_margin, 1);
    // The larger ratio wins, so the tighter direction fits and the other has room to spare. An
    // extent of no size gives 0, which the limit raises to the closest zoom.
    view_.units_per_pixel =
        zoom_limited(std::max((extent->right - extent->left) / room_x, (extent->bottom - extent->top) / room_y));
    // The centre of the extent at the centre of the window.
    view_.origin_x = (extent->left + extent->right) / 2 - (width_ / 2.0 - 0.5) * view_.units_per_pixel;
    // Half a pixel comes off because a position names a pixel's centre: in a window 400 high the
    // middle is position 199.5.
    view_.origin_y = (extent->top + extent->bottom) / 2 - (height_ / 2.0 - 0.5) * view_.units_per_pixel;
}

} // namespace vellum::editor
