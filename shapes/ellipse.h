#pragma once

#include <string_view>

#include "vellum/conversions/api.h"
#include "vellum/shapes/box_shape.h"
#include "vellum/shapes/canvas.h"

namespace vellum {

// The ellipse inscribed in its box, drawn in the canvas's current fore
// colour. It is hit anywhere in the box, as a rectangle is.
class VELLUM_API vl_Ellipse final : public BoxShape {
public:
    // The word its records start with.
    static constexpr std::u16string_view kind_word() { return u"Ellipse"; }

    vl_Ellipse();

    void Draw() override;

private:
    const Format& format() const override;
};

// Draws the ellipse inscribed in the box between (X1, Y1) and (X2, Y2) by
// one Circle call with an aspect ratio; a box narrower or lower than 1
// draws nothing and leaves the canvas alone.
VELLUM_API void DrawEllipse(Canvas& canvas, float X1, float Y1, float X2, float Y2);

} // namespace vellum
