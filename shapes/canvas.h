#pragma once

#include <any>
#include <cstdint>

namespace vellum {

// A value that travels through the library untouched: the colour read from
// a canvas's ForeColor is handed back to Line or Circle exactly as the
// canvas gave it, and an argument not given is the 16-bit integer 0.
using CanvasValue = std::any;

// The host's drawing surface. Shapes write their pen and fill attributes
// here and then make one drawing call. Any member may throw; the error
// ends the drawing at that call and reaches the caller unchanged.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void ForeColor(int32_t colour) = 0;
    virtual CanvasValue ForeColor() = 0;
    virtual void FillStyle(int32_t style) = 0;
    virtual void FillColor(int32_t colour) = 0;
    virtual void DrawWidth(int16_t width) = 0;
    virtual void DrawStyle(int32_t style) = 0;

    // Clears the whole surface.
    virtual void Cls() = 0;
    // Flag 16 is the box form: the box between the two corners.
    virtual void Line(int16_t flags, float X1, float Y1, float X2, float Y2, const CanvasValue& colour) = 0;
    // Flag 2: the colour is given. Flag 256: an ellipse whose vertical
    // radius is aspect times its horizontal one, the larger being radius.
    virtual void Circle(int16_t flags, float X, float Y, float radius, const CanvasValue& colour,
        const CanvasValue& start, const CanvasValue& end, const CanvasValue& aspect) = 0;
};

// The value passed for an argument that is not given.
inline CanvasValue not_given() { return CanvasValue(int16_t{0}); }

} // namespace vellum
