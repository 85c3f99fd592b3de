#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "cli/extent_canvas.h"
#include "document/picture.h"

namespace vellum::testing {
namespace {

using cli::ExtentCanvas;
using cli::PixelSize;

constexpr int margin = ExtentCanvas::margin;

TEST(ExtentCanvasTest, FitsWhatTheShapesDrawWithTheirPens)
{
    // At 15 units a pixel; each reach is in pixels from the origin to the
    // far edge of the pixel that the drawing ends in, pens included.
    const struct Case {
        const char* name;
        std::function<void(vl_Picture&)> draw;
        PixelSize expected;
    } cases[] = {
        {"circle, 1-pixel pen", [](vl_Picture& p) { p.NewCircle(3000, 1500, 1500); }, {301 + margin, 201 + margin}},
        // A 2-pixel pen keeps the reach off whole pixels, where the
        // rounding of the aspect to single precision would decide.
        {"wide ellipse", [](vl_Picture& p) { p.NewEllipse(0, 0, 3000, 600)->DrawWidth = 2; },
            {202 + margin, 42 + margin}},
        {"tall ellipse", [](vl_Picture& p) { p.NewEllipse(600, 3000, 0, 0)->DrawWidth = 2; },
            {42 + margin, 202 + margin}},
        {"line, 9-pixel pen, ends either way",
            [](vl_Picture& p) { p.NewLine(4500, 0, 0, 1500)->DrawWidth = 9; }, {305 + margin, 105 + margin}},
        {"the farthest of two shapes",
            [](vl_Picture& p) {
                p.NewRectangle(0, 0, 1500, 3000);
                p.NewCircle(0, 0, 2250);
            },
            {151 + margin, 201 + margin}},
        {"far beyond the largest side", [](vl_Picture& p) { p.NewRectangle(0, 0, 1e9F, 30); },
            {PixelSize::max_side, 3 + margin}},
        {"nothing", [](vl_Picture&) {}, {1 + margin, 1 + margin}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto canvas = std::make_shared<ExtentCanvas>(15);
        vl_Picture picture;
        picture.Initialize(canvas);
        c.draw(picture);
        picture.Redraw();
        EXPECT_EQ(canvas->fitting_size(), c.expected)
            << canvas->fitting_size().width << " x " << canvas->fitting_size().height;
    }
}

} // namespace
} // namespace vellum::testing
