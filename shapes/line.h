#pragma once

#include <string_view>

#include "vellum/conversions/api.h"
#include "vellum/shapes/shape.h"
#include "vellum/tokens/geometry.h"

namespace vellum {

// A segment from (X1, Y1) to (X2, Y2); the ends are never reordered.
class VELLUM_API vl_Line final : public vl_Shape {
public:
    // The word its records start with.
    static constexpr std::u16string_view kind_word() { return u"Line"; }

    float X1;
    float Y1;
    float X2;
    float Y2;

    // Points nearer than this, in canvas units, hit the line.
    static constexpr float hit_distance = 30;

    vl_Line();

    void Draw() override;
    // Inline, as hits (shapes/hit_by_kind.h) calls it for every line.
    bool IsAt(float X, float Y) const override { return SegmentDistance(X, Y, X1, Y1, X2, Y2) < hit_distance; }

private:
    const Format& format() const override;
};

} // namespace vellum
