#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <variant>

#include "vellum/conversions/api.h"

namespace vellum {

// The bits of the flag word of Line and Circle that the canvases read, and
// the words the shapes pass.
namespace canvas_flags {

// Circle: the colour argument is given.
inline constexpr int16_t colour = 2;
// Line: the box between the two corners instead of the segment.
inline constexpr int16_t box = 16;
// Circle: the aspect argument is given.
inline constexpr int16_t aspect = 256;

// Line, as a segment between its end points.
inline constexpr int16_t segment_line = 6;
// Line, as the box between two opposite corners.
inline constexpr int16_t box_line = segment_line | box;
// Circle in the colour given.
inline constexpr int16_t coloured_circle = colour;
// Circle as an ellipse of the aspect given, in the current fore colour.
inline constexpr int16_t aspect_circle = aspect;

} // namespace canvas_flags

// A value of a host's own kind, such as the VARIANT an automation canvas's
// ForeColor gave: the library never looks into it and hands it back to the
// canvas that made it, which alone knows its kind.
class VELLUM_API HostValue {
public:
    virtual ~HostValue();
};

// A value that travels through the library untouched: the colour read from
// a canvas's ForeColor is handed back to Line or Circle exactly as the
// canvas gave it, and an argument not given is the 16-bit integer 0 (also
// what a default CanvasValue holds).
using CanvasValue = std::variant<int16_t, int32_t, float, std::shared_ptr<const HostValue>>;

// The host's drawing surface. Shapes write their pen and fill attributes
// here and then make one drawing call. Any member may throw; the error
// ends the drawing at that call and reaches the caller unchanged.
class VELLUM_API Canvas {
public:
    virtual ~Canvas();

    virtual void ForeColor(int32_t colour) = 0;
    virtual CanvasValue ForeColor() = 0;
    virtual void FillStyle(int32_t style) = 0;
    virtual void FillColor(int32_t colour) = 0;
    virtual void DrawWidth(int16_t width) = 0;
    virtual void DrawStyle(int32_t style) = 0;

    // Clears the whole surface.
    virtual void Cls() = 0;
    // canvas_flags::box asks for the box between the two corners.
    virtual void Line(int16_t flags, float X1, float Y1, float X2, float Y2, const CanvasValue& colour) = 0;
    // canvas_flags::colour: the colour is given. canvas_flags::aspect: an
    // ellipse whose radii are ellipse_radii(radius, aspect).
    virtual void Circle(int16_t flags, float X, float Y, float radius, const CanvasValue& colour,
        const CanvasValue& start, const CanvasValue& end, const CanvasValue& aspect) = 0;
};

struct EllipseRadii {
    double horizontal;
    double vertical;
};

// The radii of Circle's ellipse of aspect ratio: the vertical radius is
// ratio times the horizontal one, and the larger of the two is radius. Both
// are taken as their magnitudes.
inline EllipseRadii ellipse_radii(double radius, double ratio)
{
    const double larger = std::fabs(radius);
    const double aspect = std::fabs(ratio);
    // A NaN ratio compares false: the vertical radius stays the larger.
    return aspect < 1 ? EllipseRadii{larger, larger * aspect} : EllipseRadii{larger / aspect, larger};
}

// The value passed for an argument that is not given.
inline CanvasValue not_given() { return CanvasValue(int16_t{0}); }

} // namespace vellum
