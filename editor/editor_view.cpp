#include "editor/editor_view.h"

#include <algorithm>
#include <cmath>

namespace vellum::editor {

namespace {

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
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    // Unrounded, so that zooming in and out again comes back to the same view.
    const double X = view_.canvas_x(x + 0.5);
    const double Y = view_.canvas_y(y + 0.5);
    view_.units_per_pixel = zoom_limited(view_.units_per_pixel / factor);
    view_.origin_x = X - x * view_.units_per_pixel;
    view_.origin_y = Y - y * view_.units_per_pixel;
}

double EditorView::precision() const noexcept
{
    if (view_.units_per_pixel >= 1)
        return 1;
    return std::pow(10.0, std::floor(std::log10(view_.units_per_pixel)));
}

float EditorView::rounded(double X) const noexcept
{
    const double step = precision();
    return static_cast<float>(std::round(X / step) * step);
}

void EditorView::fit(const std::optional<CanvasBox>& extent) noexcept
{
    const bool finite = extent && std::isfinite(extent->left) && std::isfinite(extent->right) &&
                        std::isfinite(extent->top) && std::isfinite(extent->bottom);
    if (!finite) {
        view_ = CanvasView{};
        return;
    }
    const double room_x = std::max(width_ - 2 * fit_margin, 1);
    const double room_y = std::max(height_ - 2 * fit_margin, 1);
    view_.units_per_pixel =
        zoom_limited(std::max((extent->right - extent->left) / room_x, (extent->bottom - extent->top) / room_y));
    // The centre of the extent at the centre of the window.
    view_.origin_x = (extent->left + extent->right) / 2 - (width_ / 2.0 - 0.5) * view_.units_per_pixel;
    view_.origin_y = (extent->top + extent->bottom) / 2 - (height_ / 2.0 - 0.5) * view_.units_per_pixel;
}

} // namespace vellum::editor
