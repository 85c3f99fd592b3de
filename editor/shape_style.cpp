/*
 * Changes one attribute in a copy of the style, so the caller's own style stays as it was.
 */
#include "vellum/editor/shape_style.h"

namespace vellum::editor {

ShapeStyle with_property(ShapeStyle style, StyleProperty property, int32_t value)
{
    switch (property) {
    case StyleProperty::fore_colour:
        style.fore_colour = value;
        break;
    case StyleProperty::fill_colour:
        style.fill_colour = value;
        break;
    case StyleProperty::fill_style:
        style.fill_style = value;
        break;
    case StyleProperty::draw_style:
        style.draw_style = value;
        break;
    case StyleProperty::draw_width:
        // Keeps the low 16 bits: 3 stays 3, while 65537 becomes 1.
        style.draw_width = static_cast<int16_t>(value);
        break;
    }
    return style;
}

} // namespace vellum::editor
