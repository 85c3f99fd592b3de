#include "vellum/editor/frame_calls.h"

#include <algorithm>
#include <cmath>

#include "vellum/view/canvas_number.h"

namespace vellum::editor {

namespace {

// The value a Cairo canvas reads from an argument, checked as it checks
// it; a host's own value never passes, so what is kept is a plain number.
CanvasValue plain(const CanvasValue& value, bool colour)
{
    if (colour)
        colour_from(value);
    else
        number_from(value);
    return value;
}

// Whether a drawing call whose units reach from top to bottom, with a pen
// of that width in pixels, leaves the rows alone. Pens reach half their
// width past a shape, a right-angled corner's miter 0.71 of it; a pixel
// more on each side for smoothing.
bool misses(const FrameCalls::Rows& rows, double top, double bottom, int32_t pen)
{
    const double reach = std::max(std::abs(pen), 1) + 2;
    return rows.view.pixel_y(bottom) + reach < rows.top || rows.view.pixel_y(top) - reach > rows.bottom;
}

} // namespace

void FrameCalls::DrawWidth(int16_t width)
{
    draw_width_ = width;
    keep(Kind::draw_width, width);
}

void FrameCalls::ForeColor(int32_t colour)
{
    fore_colour_ = colour;
    keep(Kind::fore_colour, colour);
}

void FrameCalls::Line(int16_t flags, float X1, float Y1, float X2, float Y2, const CanvasValue& colour)
{
    calls_.push_back({Kind::line, draw_width_, flags, {X1, Y1, X2, Y2}, plain(colour, true), not_given()});
}

void FrameCalls::Circle(int16_t flags, float X, float Y, float radius, const CanvasValue& colour,
    const CanvasValue& /*start*/, const CanvasValue& /*end*/, const CanvasValue& aspect)
{
    calls_.push_back({Kind::circle, draw_width_, flags, {X, Y, radius, 0},
        (flags & canvas_flags::colour) != 0 ? plain(colour, true) : not_given(),
        (flags & canvas_flags::aspect) != 0 ? plain(aspect, false) : not_given()});
}

void FrameCalls::play(Canvas& target, const std::optional<Rows>& rows) const
{
    for (const Call& call : calls_) {
        switch (call.kind) {
        case Kind::fore_colour:
            target.ForeColor(call.value);
            break;
        case Kind::fill_style:
            target.FillStyle(call.value);
            break;
        case Kind::fill_colour:
            target.FillColor(call.value);
            break;
        case Kind::draw_width:
            target.DrawWidth(static_cast<int16_t>(call.value));
            break;
        case Kind::draw_style:
            target.DrawStyle(call.value);
            break;
        case Kind::cls:
            target.Cls();
            break;
        case Kind::line:
            if (rows && misses(*rows, std::min(call.numbers[1], call.numbers[3]),
                            std::max(call.numbers[1], call.numbers[3]), call.value))
                break;
            target.Line(call.flags, call.numbers[0], call.numbers[1], call.numbers[2], call.numbers[3], call.colour);
            break;
        case Kind::circle:
            if (rows && misses(*rows, call.numbers[1] - std::abs(call.numbers[2]),
                            call.numbers[1] + std::abs(call.numbers[2]), call.value))
                break;
            target.Circle(call.flags, call.numbers[0], call.numbers[1], call.numbers[2], call.colour, not_given(),
                not_given(), call.aspect);
            break;
        }
    }
}

} // namespace vellum::editor
