#pragma once

#include "conversions/api.h"
#include "shapes/box_shape.h"

namespace vellum {

// A box drawn through the canvas's Line in its box form.
class VELLUM_API vl_Rectangle final : public BoxShape {
public:
    vl_Rectangle();

    void Draw() override;

private:
    const Format& format() const override;
};

} // namespace vellum
