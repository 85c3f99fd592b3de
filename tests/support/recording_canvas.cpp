/*
 * Turns canvas calls into lines of text that tests compare, with each argument tagged by its type,
 * such as i16 or f32. The members all go through record, which appends the line and then throws if
 * that call was chosen to fail. The pen colour is also kept, so that reading it gives back what
 * was last set unless a test supplied another value.
 */
#include "tests/support/recording_canvas.h"

#include <memory>
#include <sstream>
#include <variant>

#include "vellum/tokens/error.h"

namespace vellum::testing {

namespace {

std::string float_text(float value)
{
    std::ostringstream out;
    // The stream's default format gives six significant digits and no trailing zeros, so 120
    // prints as "120" and singles that differ only further on look alike.
    out << value;
    return out.str();
}

std::string arguments(std::initializer_list<std::string> parts)
{
    std::string text;
    for (const std::string& part : parts) {
        text += text.empty() ? part : ", " + part;
    }
    return "(" + text + ")";
}

std::string single(float value) { return "f32 " + float_text(value); }

} // namespace

CanvasValue host_text(std::string text) { return std::make_shared<const HostText>(std::move(text)); }

std::string described(const CanvasValue& value)
{
    struct Description {
        std::string operator()(int16_t v) const { return "i16 " + std::to_string(v); }
        std::string operator()(int32_t v) const { return "i32 " + std::to_string(v); }
        std::string operator()(float v) const { return single(v); }
        std::string operator()(const std::shared_ptr<const HostValue>& v) const
        {
            // The cast gives null for another kind of host value, and for an empty pointer as
            // well; both are described as "host value".
            const auto* text = dynamic_cast<const HostText*>(v.get());
            return text != nullptr ? "str " + text->text : "host value";
        }
    };
    return std::visit(Description{}, value);
}

void RecordingCanvas::record(std::string call)
{
    // Appended before the throw, so the failing call is the last one in the list.
    calls.push_back(std::move(call));
    // fail_at counts from 1. Only the call that brings the list to that size throws.
    if (fail_at && calls.size() == *fail_at) {
        throw Error(failure_number, failure_description, u"RecordingCanvas");
    }
}

void RecordingCanvas::ForeColor(int32_t colour)
{
    // Stored before recording, so the new colour stays even if this call is the one that fails.
    fore_colour_ = colour;
    record("ForeColor = i32 " + std::to_string(colour));
}

CanvasValue RecordingCanvas::ForeColor()
{
    // A read is recorded too, and can be made to fail like a write.
    record("ForeColor?");
    return fore_colour_to_give ? *fore_colour_to_give : CanvasValue(fore_colour_);
}

void RecordingCanvas::FillStyle(int32_t style) { record("FillStyle = i32 " + std::to_string(style)); }

void RecordingCanvas::FillColor(int32_t colour) { record("FillColor = i32 " + std::to_string(colour)); }

void RecordingCanvas::DrawWidth(int16_t width) { record("DrawWidth = i16 " + std::to_string(width)); }

void RecordingCanvas::DrawStyle(int32_t style) { record("DrawStyle = i32 " + std::to_string(style)); }

void RecordingCanvas::Cls() { record("Cls"); }

void RecordingCanvas::Line(int16_t flags, float X1, float Y1, float X2, float Y2, const CanvasValue& colour)
{
    // The colour goes through described because it may be a number or a host's own value, and its
    // tag shows which one arrived.
    record("Line" + arguments({"i16 " + std::to_string(flags), single(X1), single(Y1), single(X2), single(Y2),
                        described(colour)}));
}

void RecordingCanvas::Circle(int16_t flags, float X, float Y, float radius, const CanvasValue& colour,
    const CanvasValue& start, const CanvasValue& end, const CanvasValue& aspect)
{
    record("Circle" + arguments({"i16 " + std::to_string(flags), single(X), single(Y), single(radius),
                          described(colour), described(start), described(end), described(aspect)}));
}

} // namespace vellum::testing
