#pragma once

#include <optional>

#include "vellum/view/canvas_view.h"
#include "vellum/view/extent_canvas.h"

namespace vellum::editor {

// One scrollbar of the window, in pixels at the current zoom from the
// canvas origin: what it scrolls over, how much of it shows, and where
// the window's first pixel is.
struct ScrollRange {
    double lower;
    double upper;
    double page;
    double value;

    bool operator==(const ScrollRange&) const = default;
};

// The editor's window onto the canvas: its size in pixels and the view
// through which it shows the canvas. Every hit test and drag converts the
// pointer through the one view, so they work at every zoom. A pointer
// position, as toolkits report it, names the pixel it lies in: position x
// stands for the centre of that pixel, device position x + 0.5, so a
// pointer on pixel 0 is at the view's origin and shapes made with whole
// positions fall on pixel centres. The canvas points of pointer positions
// are rounded to the view's precision, so that what the pointer makes
// saves as short numbers.
class EditorView {
public:
    // The closest and the farthest zoom.
    static constexpr double min_units_per_pixel = 0.05;
    static constexpr double max_units_per_pixel = 5000;
    // Pixels kept free round a fitted drawing.
    static constexpr int fit_margin = 20;
    // Pixels that the scrollbars reach past the drawing.
    static constexpr int scroll_margin = 100;

    const CanvasView& view() const noexcept { return view_; }
    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }

    // The window's new size; the canvas point at the top left stays.
    void resize(int width, int height) noexcept;
    // Moves the view dx pixels right and dy down over the canvas.
    void scroll_by(double dx, double dy) noexcept;
    // Zooms in by factor (out for a factor below 1), keeping the canvas
    // point under the pointer position (x, y) where it is, within the zoom limits.
    void zoom_at(double factor, double x, double y) noexcept;
    // What the scrollbars cover: the drawing's extent and the scroll
    // margin round it, and whatever the window shows besides.
    ScrollRange horizontal_range(const std::optional<CanvasBox>& extent) const noexcept;
    ScrollRange vertical_range(const std::optional<CanvasBox>& extent) const noexcept;
    // Scrolls so that the window's first pixel is at x and y of the ranges.
    void scroll_to(double x, double y) noexcept;
    // Shows the whole extent, centred, as large as fits with the margin;
    // nothing to show gives the start view (origin at the top left, 15
    // units a pixel).
    void fit(const std::optional<CanvasBox>& extent) noexcept;

    // The step that canvas points of the pointer are rounded to: a whole
    // unit, or, where a pixel is worth less, the largest power of ten that
    // is no more than one pixel's worth.
    double precision() const noexcept;
    // The canvas point under a pointer position, rounded to the precision.
    float canvas_x(double x) const noexcept { return rounded(view_.canvas_x(x + 0.5)); }
    float canvas_y(double y) const noexcept { return rounded(view_.canvas_y(y + 0.5)); }
    // The pointer position over a canvas point, the inverse of the above.
    double pointer_x(double X) const noexcept { return view_.pixel_x(X) - 0.5; }
    double pointer_y(double Y) const noexcept { return view_.pixel_y(Y) - 0.5; }

private:
    float rounded(double X) const noexcept;

    CanvasView view_;
    int width_ = 1;
    int height_ = 1;
};

} // namespace vellum::editor
