#pragma once

#include "shapes/box_shape.h"

namespace vellum {

// A box drawn through the canvas's Line in its box form.
class vl_Rectangle final : public BoxShape {
public:
    vl_Rectangle();

    void Draw() override;

private:
    const Format& format() const override;
};

} // namespace vellum
