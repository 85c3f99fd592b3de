#pragma once

#include <string_view>

#include "conversions/api.h"
#include "shapes/box_shape.h"

namespace vellum {

// A box drawn through the canvas's Line in its box form.
class VELLUM_API vl_Rectangle final : public BoxShape {
public:
    // The word its records start with.
    static constexpr std::u16string_view kind_word = u"Rectangle";

    vl_Rectangle();

    void Draw() override;

private:
    const Format& format() const override;
};

} // namespace vellum
