#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "vellum/shapes/canvas.h"
#include "vellum/view/canvas_view.h"

namespace vellum::editor {

// A frame's drawing calls, kept in order to be played onto Cairo canvases
// later and elsewhere (another thread, a part of the window): the shapes'
// Draw runs on the thread of the picture, the rasterising need not. It
// answers as a new Cairo canvas would: ForeColor reads back the last set,
// and a call whose colour or aspect a Cairo canvas would refuse throws
// that error here, when it is made; what it keeps holds only plain
// numbers, never a host's own value. Start and end, which a Cairo canvas
// does not use, are not kept.
class FrameCalls final : public Canvas {
public:
    void ForeColor(int32_t colour) override;
    CanvasValue ForeColor() override { return CanvasValue(fore_colour_); }
    void FillStyle(int32_t style) override { keep(Kind::fill_style, style); }
    void FillColor(int32_t colour) override { keep(Kind::fill_colour, colour); }
    void DrawWidth(int16_t width) override;
    void DrawStyle(int32_t style) override { keep(Kind::draw_style, style); }
    void Cls() override { keep(Kind::cls, 0); }
    void Line(int16_t flags, float X1, float Y1, float X2, float Y2, const CanvasValue& colour) override;
    void Circle(int16_t flags, float X, float Y, float radius, const CanvasValue& colour, const CanvasValue& start,
        const CanvasValue& end, const CanvasValue& aspect) override;

    // Rows of pixels of a view, from top to bottom.
    struct Rows {
        CanvasView view;
        double top;
        double bottom;
    };

    // Makes the calls on target, in the order they were made; with rows,
    // leaves out the drawing calls whose pixels, pens included, lie wholly
    // above or below them. Only reads this, so several threads may play it
    // at once.
    void play(Canvas& target, const std::optional<Rows>& rows = std::nullopt) const;

private:
    enum class Kind : uint8_t { fore_colour, fill_style, fill_colour, draw_width, draw_style, cls, line, circle };

    struct Call {
        Kind kind;
        // A setting's value; a drawing call's pen width.
        int32_t value;
        int16_t flags;
        float numbers[4];
        CanvasValue colour;
        CanvasValue aspect;
    };

    // A setting or Cls.
    void keep(Kind kind, int32_t value) { calls_.push_back({kind, value, 0, {}, not_given(), not_given()}); }

    std::vector<Call> calls_;
    int32_t fore_colour_ = 0;
    int16_t draw_width_ = 1;
};

} // namespace vellum::editor
