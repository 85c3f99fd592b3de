#pragma once

#include <cstdint>

namespace vellum::editor {

// The pen and fill attributes that every shape has, as the properties row
// shows them. The defaults are those of a new shape.
struct ShapeStyle {
    int32_t fore_colour = 0;
    int32_t fill_colour = 0;
    int32_t fill_style = 1;
    int32_t draw_style = 0;
    int16_t draw_width = 1;

    bool operator==(const ShapeStyle&) const = default;
};

// One attribute of the style, as the properties row edits it.
enum class StyleProperty { fore_colour, fill_colour, fill_style, draw_style, draw_width };

// The style with one attribute set to value (a draw width as its 16 bits).
ShapeStyle with_property(ShapeStyle style, StyleProperty property, int32_t value);

} // namespace vellum::editor
