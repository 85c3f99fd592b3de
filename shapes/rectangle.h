#pragma once

#include "shapes/box_shape.h"

namespace vellum {

// A box drawn through the canvas's Line in its box form.
class vl_Rectangle final : public BoxShape {
public:
    vl_Rectangle() { SetDefaults(); }

    void Draw() override;

private:
    std::u16string_view kind() const override { return u"Rectangle"; }
};

} // namespace vellum
