#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "vellum/cli/render_frame.h"
#include "vellum/document/picture.h"

namespace vellum::cli {
namespace {

constexpr int margin = frame_margin;

TEST(RenderFrameTest, FitsWhatTheShapesDrawWithTheirPens)
{
    // At 15 units a pixel; each reach is in pixels from the origin to the
    // far edge of the pixel that the drawing ends in, pens included; origins
    // are in canvas units.
    const struct Case {
        const char* name;
        std::function<void(vl_Picture&)> draw;
        RenderFrame expected;
    } cases[] = {
        {"circle, 1-pixel pen", [](vl_Picture& p) { p.NewCircle(3000, 1500, 1500); },
            {{301 + margin, 201 + margin}, {0, 0, 15}}},
        // A 2-pixel pen keeps the reach off whole pixels, where the
        // rounding of the aspect to single precision would decide; its
        // outer half reaches into pixel -1 on the left and top.
        {"wide ellipse", [](vl_Picture& p) { p.NewEllipse(15, 15, 3015, 615)->DrawWidth = 2; },
            {{203 + margin, 43 + margin}, {0, 0, 15}}},
        {"tall ellipse", [](vl_Picture& p) { p.NewEllipse(600, 3000, 0, 0)->DrawWidth = 2; },
            {{1 + 42 + 2 * margin, 1 + 202 + 2 * margin}, {-(1 + margin) * 15.0, -(1 + margin) * 15.0, 15}}},
        {"line, 9-pixel pen, ends either way", [](vl_Picture& p) { p.NewLine(4500, 0, 0, 1500)->DrawWidth = 9; },
            // The pen reaches 4.5 pixels past x = 0, to the edge of pixel -4:
            // the left and top get their margin too.
            {{4 + 305 + 2 * margin, 4 + 105 + 2 * margin}, {-(4 + margin) * 15.0, -(4 + margin) * 15.0, 15}}},
        {"the farthest of two shapes",
            [](vl_Picture& p) {
                p.NewRectangle(150, 150, 1500, 3000);
                p.NewCircle(300, 300, 150);
            },
            {{101 + margin, 201 + margin}, {0, 0, 15}}},
        {"far beyond the largest side", [](vl_Picture& p) { p.NewRectangle(0, 0, 1e9F, 30); },
            {{PixelSize::max_side, 3 + margin}, {0, 0, 15}}},
        {"nothing", [](vl_Picture&) {}, {{1 + margin, 1 + margin}, {0, 0, 15}}},
        // Too wide either way: the origin stays, and the right is cut off.
        {"far beyond the largest side on both sides", [](vl_Picture& p) { p.NewCircle(0, 0, 1e9F); },
            {{PixelSize::max_side, PixelSize::max_side}, {0, 0, 15}}},
        // Too wide and wholly left: the frame ends at the drawing's right margin.
        {"far beyond the largest side, wholly left", [](vl_Picture& p) { p.NewRectangle(-1e9F, 0, -1507.5F, 30); },
            {{PixelSize::max_side, 3 + margin}, {-(99 - margin + PixelSize::max_side) * 15.0, 0, 15}}},
        // Pixel edges -100 to 100 across, -50 to -10 down, each with its margin.
        {"across the origin and wholly above it", [](vl_Picture& p) { p.NewRectangle(-1500, -750, 1485, -165); },
            {{200 + 2 * margin, 40 + 2 * margin}, {-(100 + margin) * 15.0, -(50 + margin) * 15.0, 15}}},
        {"wholly left of the origin, at another scale", [](vl_Picture& p) { p.NewCircle(-20000, 300, 190); },
            {{21 + 2 * margin, 26 + margin}, {-(1010 + margin) * 20.0, 0, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double scale = c.expected.view.units_per_pixel;
        const auto canvas = std::make_shared<ExtentCanvas>(scale);
        vl_Picture picture;
        picture.Initialize(canvas);
        c.draw(picture);
        picture.Redraw();
        const RenderFrame frame = fitting_frame(*canvas, scale);
        EXPECT_EQ(frame, c.expected) << frame.size.width << " x " << frame.size.height << " from ("
                                     << frame.view.origin_x << ", " << frame.view.origin_y << ")";
    }
}

} // namespace
} // namespace vellum::cli
