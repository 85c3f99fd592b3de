#pragma once

#include <string_view>

#include "vellum/conversions/api.h"
#include "vellum/shapes/shape.h"
#include "vellum/tokens/single_rounding.h"

namespace vellum {

// A circle given by its centre and radius; any radius is kept as written.
class VELLUM_API vl_Circle final : public vl_Shape {
public:
    // The word its records start with.
    static constexpr std::u16string_view kind_word() { return u"Circle"; }

    float X0;
    float Y0;
    float Radius;

    vl_Circle();

    void Draw() override;
    // Strictly inside: a point on the rim, or any point for radius 0, misses.
    // Inline, as hits (shapes/hit_by_kind.h) calls it for every circle.
    bool IsAt(float X, float Y) const override
    {
        SingleSteps steps;
        const double dx = steps.rounded(static_cast<double>(X0) - X);
        const double dy = steps.rounded(static_cast<double>(Y0) - Y);
        const float distance_squared = steps.rounded(dy * dy + dx * dx);
        const float radius_squared = steps.rounded(static_cast<double>(Radius) * Radius);
        steps.check();
        return radius_squared > distance_squared;
    }

private:
    const Format& format() const override;
};

} // namespace vellum
