#pragma once

#include <string_view>

#include "vellum/conversions/api.h"
#include "vellum/shapes/box_shape.h"

namespace vellum {

// A box drawn through the canvas's Line in its box form.
class VELLUM_API vl_Rectangle final : public BoxShape {
public:
    // The word its records start with.
    static constexpr std::u16string_view kind_word() { return u"Rectangle"; }

    vl_Rectangle();

    void Draw() override;

private:
    const Format& format() const override;
};

} // namespace vellum
