/*
 * Turns a box into the centre, radius and aspect of one Circle call, working in double and
 * rounding each result to single.
 */
#include "vellum/shapes/ellipse.h"

#include <cmath>

#include "vellum/shapes/shape_format.h"
#include "vellum/tokens/single_rounding.h"

namespace vellum {

void vl_Ellipse::Draw()
{
    const auto canvas = write_drawing_style();
    DrawEllipse(*canvas, X1(), Y1(), X2(), Y2());
}

void DrawEllipse(Canvas& canvas, float X1, float Y1, float X2, float Y2)
{
    const float width = rounded_to_single(std::fabs(static_cast<double>(X1) - X2));
    const float height = rounded_to_single(std::fabs(static_cast<double>(Y1) - Y2));
    // This also keeps a zero width out of the division for aspect.
    if (width < 1 || height < 1) {
        return;
    }
    const float cx = rounded_to_single((static_cast<double>(X1) + X2) / 2);
    const float cy = rounded_to_single((static_cast<double>(Y1) + Y2) / 2);
    // A box 40 wide and 20 high gives radius 20 and aspect 0.5, so radii of 20 across and 10 down;
    // 20 wide and 40 high gives radius 20 and aspect 2, so 10 across and 20 down.
    const float radius = rounded_to_single(static_cast<double>(width > height ? width : height) / 2);
    const float aspect = rounded_to_single(static_cast<double>(height) / width);
    canvas.Circle(canvas_flags::aspect_circle, cx, cy, radius, not_given(), not_given(), not_given(),
        CanvasValue(aspect));
}

const vl_Shape::Format& vl_Ellipse::format() const
{
    static constexpr auto properties = box_properties();
    static constexpr Format ellipse = format_of<properties>(kind_word());
    return ellipse;
}

vl_Ellipse::vl_Ellipse() { SetDefaults(vl_Ellipse::format()); }

} // namespace vellum
