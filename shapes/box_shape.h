#pragma once

#include "vellum/conversions/api.h"
#include "vellum/shapes/shape.h"

namespace vellum {

// A shape defined by an axis-aligned box between two corners. The corners
// are private: anyone may read them, only SetCoordinates and the record
// reader change them.
class VELLUM_API BoxShape : public vl_Shape {
public:
    ~BoxShape() override;

    // Stores two opposite corners given in any order, smaller values first.
    void SetCoordinates(float X1, float Y1, float X2, float Y2);
    // Inside or on the edge of the box, as the corners are stored. Inline,
    // as hits (shapes/hit_by_kind.h) calls it for every box.
    bool IsAt(float X, float Y) const override { return X1_ <= X && X <= X2_ && Y1_ <= Y && Y <= Y2_; }

    // The corners as stored: (X1, Y1) the smaller values.
    float X1() const { return X1_; }
    float Y1() const { return Y1_; }
    float X2() const { return X2_; }
    float Y2() const { return Y2_; }

protected:
    BoxShape() : vl_Shape(HitTest::box) {}

    // A box kind's table: the corners' properties and the shared ones. Each
    // kind keeps its own copy, so that its format is made at compile time.
    // (shapes/shape_format.h)
    static constexpr auto box_properties();

private:
    float X1_;
    float Y1_;
    float X2_;
    float Y2_;
};

} // namespace vellum
