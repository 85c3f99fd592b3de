#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vellum/shapes/canvas.h"

namespace vellum::testing {

// A canvas that keeps every call as one line of text with each argument's
// type, such as "Circle(i16 2, f32 0, f32 0, f32 120, i32 65535, i16 0,
// i16 0, i16 0)" or "ForeColor = i32 255", and can fail at a chosen call.
class RecordingCanvas : public Canvas {
public:
    std::vector<std::string> calls;

    // The 1-based number of the call that throws; the call is recorded.
    std::optional<size_t> fail_at;
    // What ForeColor gives when read; by default the value last written.
    std::optional<CanvasValue> fore_colour_to_give;

    void ForeColor(int32_t colour) override;
    CanvasValue ForeColor() override;
    void FillStyle(int32_t style) override;
    void FillColor(int32_t colour) override;
    void DrawWidth(int16_t width) override;
    void DrawStyle(int32_t style) override;
    void Cls() override;
    void Line(int16_t flags, float X1, float Y1, float X2, float Y2, const CanvasValue& colour) override;
    void Circle(int16_t flags, float X, float Y, float radius, const CanvasValue& colour, const CanvasValue& start,
        const CanvasValue& end, const CanvasValue& aspect) override;

    // The number and description of the error it throws.
    static constexpr int32_t failure_number = 4242;
    static constexpr const char16_t* failure_description = u"The canvas refused";

private:
    void record(std::string call);
    int32_t fore_colour_ = 0;
};

// A host's own value as the tests make one: a text that only they read.
struct HostText final : HostValue {
    explicit HostText(std::string given) : text(std::move(given)) {}
    const std::string text;
};
CanvasValue host_text(std::string text);

// "i16 5", "i32 -1", "f32 0.5", "str red" for a HostText; "host value" for
// a host value of any other kind.
std::string described(const CanvasValue& value);

} // namespace vellum::testing
