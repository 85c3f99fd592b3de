#pragma once

namespace vellum {

// How canvas units meet the pixels of one view: the canvas point at the
// centre of the view's top-left pixel, and the canvas units that one pixel
// spans (any positive value; smaller is closer). y grows downwards. A
// point names the centre of a pixel, so 1-pixel lines at whole canvas
// positions fall on whole pixels.
struct CanvasView {
    double origin_x = 0;
    double origin_y = 0;
    double units_per_pixel = 15;

    // Device position of a canvas coordinate.
    double pixel_x(double X) const noexcept { return (X - origin_x) / units_per_pixel + 0.5; }
    double pixel_y(double Y) const noexcept { return (Y - origin_y) / units_per_pixel + 0.5; }
    // Canvas coordinate of a device position, the inverse of the above.
    double canvas_x(double x) const noexcept { return (x - 0.5) * units_per_pixel + origin_x; }
    double canvas_y(double y) const noexcept { return (y - 0.5) * units_per_pixel + origin_y; }

    bool operator==(const CanvasView&) const = default;
};

} // namespace vellum
