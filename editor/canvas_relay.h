#pragma once

#include "vellum/shapes/canvas.h"

namespace vellum::editor {

// The editor's canvas, as the picture and every shape hold it: it draws
// on whichever canvas the editor points it at for the time being (the
// window's for a frame, a measuring one to fit the view) and refuses with
// the invalid-argument error while it points at none.
class CanvasRelay final : public Canvas {
public:
    // The canvas that the calls go to until the next set_target; null for
    // none. Not owned: the caller keeps it alive while it is the target.
    void set_target(Canvas* target) noexcept { target_ = target; }

    void ForeColor(int32_t colour) override { target().ForeColor(colour); }
    CanvasValue ForeColor() override { return target().ForeColor(); }
    void FillStyle(int32_t style) override { target().FillStyle(style); }
    void FillColor(int32_t colour) override { target().FillColor(colour); }
    void DrawWidth(int16_t width) override { target().DrawWidth(width); }
    void DrawStyle(int32_t style) override { target().DrawStyle(style); }
    void Cls() override { target().Cls(); }
    void Line(int16_t flags, float X1, float Y1, float X2, float Y2, const CanvasValue& colour) override
    {
        target().Line(flags, X1, Y1, X2, Y2, colour);
    }
    void Circle(int16_t flags, float X, float Y, float radius, const CanvasValue& colour, const CanvasValue& start,
        const CanvasValue& end, const CanvasValue& aspect) override
    {
        target().Circle(flags, X, Y, radius, colour, start, end, aspect);
    }

private:
    Canvas& target() const;

    Canvas* target_ = nullptr;
};

// Points the relay at a canvas for as long as this lives, then at none.
class RelayTarget {
public:
    RelayTarget(CanvasRelay& relay, Canvas& target) noexcept : relay_(relay) { relay_.set_target(&target); }
    RelayTarget(const RelayTarget&) = delete;
    RelayTarget& operator=(const RelayTarget&) = delete;
    ~RelayTarget() { relay_.set_target(nullptr); }

private:
    CanvasRelay& relay_;
};

} // namespace vellum::editor
