/*
 * Checks how a CairoFileCanvas behaves from construction to save, apart from the look of its
 * shapes. Settings are written and read back, bad arguments and files must raise the expected
 * error numbers, and saved PNG files are read back to see what was painted. The file is opened at
 * construction, and a failed write is reported by save(), after which the canvas keeps its
 * settings but refuses to draw. Where the output kind could matter, the test loops over PNG, SVG
 * and PDF.
 */
#include "vellum/canvas/cairo_file_canvas.h"

#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include <gtest/gtest.h>

#include "tests/canvas/canvas_calls.h"
#include "tests/canvas/png_image.h"
#include "tests/support/raised_by.h"
#include "vellum/tokens/error_codes.h"

namespace vellum::testing {
namespace {

// Checked while compiling: a canvas can be moved but not copied, and moving it cannot throw.
static_assert(!std::is_copy_constructible_v<CairoFileCanvas> && !std::is_copy_assignable_v<CairoFileCanvas>);
static_assert(
    std::is_nothrow_move_constructible_v<CairoFileCanvas> && std::is_nothrow_move_assignable_v<CairoFileCanvas>);

constexpr OutputKind kinds[] = {OutputKind::png, OutputKind::svg, OutputKind::pdf};

// Labels failures and also serves as a file tag in SavedCanvasDrawsNoMore, so each kind needs a
// different name.
const char* name_of(OutputKind kind)
{
    switch (kind) {
    case OutputKind::png:
        return "png";
    case OutputKind::svg:
        return "svg";
    case OutputKind::pdf:
        return "pdf";
    }
    return "?";
}

TEST(CairoCanvasTest, ForeColorGivesBackTheLastValueWritten)
{
    CairoFileCanvas canvas(10, 10, OutputKind::png, output_path("canvas.png"));
    EXPECT_EQ(std::get<int32_t>(canvas.ForeColor()), 0);
    canvas.ForeColor(0xFFFF);
    EXPECT_EQ(std::get<int32_t>(canvas.ForeColor()), 0xFFFF);
    // The smallest int32_t, written as a subtraction because 2147483648 does not fit an int. It
    // must come back with its sign and bits unchanged.
    canvas.ForeColor(-2147483647 - 1);
    EXPECT_EQ(std::get<int32_t>(canvas.ForeColor()), -2147483647 - 1);
}

TEST(CairoCanvasTest, BackgroundIsWhiteUntilSet)
{
    CairoFileCanvas canvas(10, 10, OutputKind::png, output_path("canvas.png"));
    EXPECT_EQ(canvas.background(), white);
    canvas.set_background(blue);
    EXPECT_EQ(canvas.background(), blue);
}

TEST(CairoCanvasTest, NewCanvasIsPaintedWithTheBackground)
{
    const auto path = output_path("canvas.png");
    CairoFileCanvas canvas(10, 10, OutputKind::png, path);
    // Saved without drawing or calling Cls, so the white in both corners comes from construction.
    canvas.save();
    const PngImage image(path);
    EXPECT_EQ(image.width(), 10);
    EXPECT_EQ(image.pixel(0, 0), white);
    EXPECT_EQ(image.pixel(9, 9), white);
}

TEST(CairoCanvasTest, ArgumentsThatAreNoNumbersAreATypeMismatch)
{
    CairoFileCanvas canvas(10, 10, OutputKind::png, output_path("canvas.png"));
    // A host's own value, which this canvas cannot read.
    const CanvasValue host_own(std::make_shared<const HostValue>());
    // The flags decide which optional arguments are read: 6 and 22 make Line read its colour, 2
    // makes Circle read its colour and 256 its aspect. Each call puts the unreadable value where
    // its flags look, and a null host pointer is refused in the same way.
    EXPECT_EQ(raised_by([&] { canvas.Line(6, 0, 0, 10, 10, host_own); }).number(), errors::type_mismatch);
    EXPECT_EQ(
        raised_by([&] { canvas.Line(22, 0, 0, 10, 10, CanvasValue(std::shared_ptr<const HostValue>())); }).number(),
        errors::type_mismatch);
    EXPECT_EQ(raised_by([&] { canvas.Circle(2, 5, 5, 5, host_own, not_given(), not_given(), not_given()); }).number(),
        errors::type_mismatch);
    EXPECT_EQ(raised_by([&] { canvas.Circle(256, 5, 5, 5, not_given(), not_given(), not_given(), host_own); }).number(),
        errors::type_mismatch);
    // Arguments that the flags leave out are not looked at.
    EXPECT_NO_THROW(canvas.Circle(0, 5, 5, 5, host_own, host_own, host_own, host_own));
}

TEST(CairoCanvasTest, ColourTooLargeForThirtyTwoBitsIsAnOverflow)
{
    CairoFileCanvas canvas(10, 10, OutputKind::png, output_path("canvas.png"));
    // 1e10 needs 34 bits. It is a readable number, so the error is overflow and not type mismatch.
    EXPECT_EQ(raised_by([&] { canvas.Line(6, 0, 0, 10, 10, CanvasValue(1e10F)); }).number(), errors::overflow);
}

TEST(CairoCanvasTest, SizeAndScaleMustBePositive)
{
    // Each case spoils one argument and leaves the others valid. Infinity is positive but still
    // refused as a scale.
    const struct {
        int width;
        int height;
        double units_per_pixel;
    } cases[] = {{0, 10, 15}, {10, -1, 15}, {10, 10, 0}, {10, 10, -15},
        {10, 10, std::numeric_limits<double>::infinity()}};
    for (const auto& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.width << " x " << test.height << ", " << test.units_per_pixel);
        EXPECT_EQ(raised_by([&] {
            CairoFileCanvas(test.width, test.height, OutputKind::png, output_path("canvas.png"), test.units_per_pixel);
        }).number(),
            errors::invalid_argument);
    }
}

TEST(CairoCanvasTest, FileThatCannotBeOpenedFailsAtConstruction)
{
    for (OutputKind kind : kinds) {
        SCOPED_TRACE(name_of(kind));
        // No folder called "missing" is created, so the path cannot be opened. The constructor
        // must report this for each kind, before anything is drawn.
        EXPECT_EQ(raised_by([&] { CairoFileCanvas(10, 10, kind, output_path("missing") / "canvas"); }).number(),
            errors::file_not_found);
    }
}

TEST(CairoCanvasTest, FailedWriteFailsSave)
{
    for (OutputKind kind : kinds) {
        SCOPED_TRACE(name_of(kind));
        // On Linux /dev/full opens normally, but writes to it fail for lack of space. Construction
        // and the box therefore have to succeed, and the error must come from save().
        CairoFileCanvas canvas(10, 10, kind, "/dev/full");
        box(canvas, 1, 1, 8, 8);
        EXPECT_EQ(raised_by([&] { canvas.save(); }).number(), errors::disk_full);
    }
}

TEST(CairoCanvasTest, SavedCanvasDrawsNoMore)
{
    for (OutputKind kind : kinds) {
        SCOPED_TRACE(name_of(kind));
        CairoFileCanvas canvas(10, 10, kind, output_path(name_of(kind)));
        canvas.ForeColor(red);
        canvas.save();
        // A second save is refused like any drawing call, while reading a setting still works.
        EXPECT_EQ(raised_by([&] { canvas.save(); }).number(), errors::invalid_argument);
        EXPECT_EQ(raised_by([&] { canvas.Cls(); }).number(), errors::invalid_argument);
        EXPECT_EQ(raised_by([&] { segment(canvas, 1, 1, 8, 8); }).number(), errors::invalid_argument);
        EXPECT_EQ(std::get<int32_t>(canvas.ForeColor()), red);
    }
}

TEST(CairoCanvasTest, MovedCanvasKeepsItsDrawingAndSettings)
{
    const auto path = output_path("canvas.png");
    CairoFileCanvas first(10, 10, OutputKind::png, path);
    first.FillStyle(0);
    first.FillColor(red);
    box(first, 0, 0, 9, 9);
    CairoFileCanvas second = std::move(first);
    second.set_background(blue);
    // This box lies over the red one drawn before the move. Its outline turns column 4 blue, while
    // (2, 2) keeps its red because set_background is not followed by Cls.
    box(second, 4, 4, 9, 9, blue);
    second.save();
    const PngImage image(path);
    EXPECT_EQ(image.pixel(2, 2), red);
    EXPECT_EQ(image.pixel(6, 6), red);
    EXPECT_EQ(image.pixel(4, 6), blue);
}

} // namespace
} // namespace vellum::testing
