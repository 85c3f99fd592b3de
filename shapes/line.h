#pragma once

#include "shapes/shape.h"

namespace vellum {

// A segment from (X1, Y1) to (X2, Y2); the ends are never reordered.
class vl_Line final : public vl_Shape {
public:
    float X1;
    float Y1;
    float X2;
    float Y2;

    // Points nearer than this, in canvas units, hit the line.
    static constexpr float hit_distance = 30;

    vl_Line() { SetDefaults(); }

    void Draw() override;
    bool IsAt(float X, float Y) const override;

private:
    const Format& format() const override;
};

} // namespace vellum
