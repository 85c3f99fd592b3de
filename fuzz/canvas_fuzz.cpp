// The Cairo canvas on any program of calls: a surface of any small size,
// kind and scale (not-a-number, infinite, negative and zero included), then
// settings and drawing calls with any coordinates (not-a-number, the
// infinities, huge and negative values), colours, flags and aspects of
// every kind a canvas value has (a host's own value, or none, included), and
// a save. Laws: nothing fails but with the library's error; a
// refused size or scale is the invalid-argument error; a saved canvas
// leaves a file and refuses every further drawing call.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "fuzz/byte_reader.h"
#include "fuzz/fuzz_check.h"
#include "tests/support/scratch_folder.h"
#include "vellum/canvas/cairo_file_canvas.h"
#include "vellum/tokens/error.h"

namespace {

using vellum::CanvasValue;
using vellum::fuzz::ByteReader;
using vellum::fuzz::check;

constexpr size_t max_steps = 48;
constexpr int32_t invalid_argument = 5;

const vellum::testing::ScratchFolder& scratch()
{
    static const vellum::testing::ScratchFolder folder("fuzz");
    return folder;
}

constexpr std::array<float, 10> special_floats = {std::numeric_limits<float>::quiet_NaN(),
    std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(),
    std::numeric_limits<float>::lowest(), std::numeric_limits<float>::denorm_min(), 0.0f, -0.0f, 1e20f, -1e20f};

float coordinate(ByteReader& input)
{
    const uint8_t how = input.byte();
    if (how < 64) {
        return special_floats[how % special_floats.size()];
    }
    if (how < 128) {
        return input.number<float>();
    }
    // Mostly on the surface, in canvas units.
    return static_cast<float>(input.number<int16_t>());
}

// A host's own value, which the Cairo canvas did not make.
class ForeignValue final : public vellum::HostValue {};

CanvasValue value(ByteReader& input)
{
    switch (input.pick(5)) {
    case 0:
        return CanvasValue(input.number<int32_t>());
    case 1:
        return CanvasValue(input.number<int16_t>());
    case 2:
        return CanvasValue(coordinate(input));
    case 3:
        return CanvasValue(std::make_shared<const ForeignValue>());
    default:
        return CanvasValue(std::shared_ptr<const vellum::HostValue>());
    }
}

void step(vellum::CairoFileCanvas& canvas, ByteReader& input)
{
    switch (input.pick(9)) {
    case 0:
        canvas.ForeColor(input.number<int32_t>());
        break;
    case 1:
        canvas.FillStyle(input.number<int32_t>());
        break;
    case 2:
        canvas.FillColor(input.number<int32_t>());
        break;
    case 3:
        canvas.DrawWidth(input.number<int16_t>());
        break;
    case 4:
        canvas.DrawStyle(input.number<int32_t>());
        break;
    case 5:
        canvas.Cls();
        break;
    case 6: {
        const auto flags = input.number<int16_t>();
        const float x1 = coordinate(input), y1 = coordinate(input), x2 = coordinate(input), y2 = coordinate(input);
        canvas.Line(flags, x1, y1, x2, y2, value(input));
        break;
    }
    case 7: {
        const auto flags = input.number<int16_t>();
        const float x = coordinate(input), y = coordinate(input), radius = coordinate(input);
        const CanvasValue colour = value(input), start = value(input), end = value(input), aspect = value(input);
        canvas.Circle(flags, x, y, radius, colour, start, end, aspect);
        break;
    }
    default:
        canvas.set_background(input.number<int32_t>());
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ByteReader input(data, size);
    const int width = static_cast<int8_t>(input.byte());
    const int height = static_cast<int8_t>(input.byte());
    const auto kind = static_cast<vellum::OutputKind>(input.pick(3));
    const float scale = input.byte() < 200 ? vellum::CairoFileCanvas::default_units_per_pixel : coordinate(input);
    scratch().clear();
    const std::filesystem::path path = scratch().path_of("a.vlp").string();

    try {
        vellum::CairoFileCanvas canvas(width, height, kind, path, scale);
        check(width > 0 && height > 0 && scale > 0, "only a positive size and scale make a canvas");
        for (size_t i = 0; i < max_steps && !input.empty(); ++i) {
            try {
                step(canvas, input);
            } catch (const vellum::Error&) {
                // A colour or aspect that is no number or too large: the call is refused, the canvas goes on.
            }
        }
        canvas.save();
        check(std::filesystem::exists(path), "a saved canvas leaves its file");
        try {
            canvas.Cls();
            check(false, "a saved canvas refuses to draw");
        } catch (const vellum::Error& error) {
            check(error.number() == invalid_argument, "drawing after the save is the invalid-argument error");
        }
    } catch (const vellum::Error& error) {
        const bool refused = !(width > 0 && height > 0 && scale > 0);
        check(!refused || error.number() == invalid_argument, "a refused size or scale is the invalid-argument error");
    }
    return 0;
}
