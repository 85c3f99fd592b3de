#pragma once

#include "shapes/box_shape.h"

namespace vellum {

// The ellipse inscribed in its box, drawn in the canvas's current fore
// colour. It is hit anywhere in the box, as a rectangle is.
class vl_Ellipse final : public BoxShape {
public:
    vl_Ellipse() { SetDefaults(); }

    void Draw() override;

private:
    const Format& format() const override;
};

} // namespace vellum
