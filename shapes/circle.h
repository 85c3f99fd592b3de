#pragma once

#include "shapes/shape.h"

namespace vellum {

// A circle given by its centre and radius; any radius is kept as written.
class vl_Circle final : public vl_Shape {
public:
    float X0;
    float Y0;
    float Radius;

    vl_Circle() { SetDefaults(); }

    void Draw() override;
    // Strictly inside: a point on the rim, or any point for radius 0, misses.
    bool IsAt(float X, float Y) const override;

private:
    const Format& format() const override;
};

} // namespace vellum
