#pragma once

#include "shapes/shape.h"

namespace vellum {

// A shape defined by an axis-aligned box between two corners. The corners
// are private: only SetCoordinates and the record reader change them.
class BoxShape : public vl_Shape {
public:
    // Stores two opposite corners given in any order, smaller values first.
    void SetCoordinates(float X1, float Y1, float X2, float Y2);
    // Inside or on the edge of the box, as the corners are stored.
    bool IsAt(float X, float Y) const override;

protected:
    BoxShape() = default;

    float X1() const { return X1_; }
    float Y1() const { return Y1_; }
    float X2() const { return X2_; }
    float Y2() const { return Y2_; }

    // The corners' properties and the shared ones, for both box kinds.
    static std::span<const Property<vl_Shape>> box_properties();

private:

    float X1_;
    float Y1_;
    float X2_;
    float Y2_;
};

} // namespace vellum
