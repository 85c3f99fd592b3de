/*
 * Checks the frame round a selected shape and the geometry that dragging one of its handles
 * yields. The two tests are independent tables of cases. The first builds a frame from a shape and
 * a scale, then probes its box and handles by position; the second passes a shape, a grip and an
 * offset straight to the resizing function, with no frame or scale involved.
 */
#include "vellum/editor/selection_frame.h"

#include <gtest/gtest.h>

namespace vellum::testing {
namespace {

using editor::Handle;
using editor::SelectionFrame;
using editor::ShapeGeometry;
using editor::ShapeKind;
using Grip = Handle::Grip;

TEST(SelectionFrameTest, FramesTheBoundsAMarginOutWithHandlesAtItsCornersOrAtALinesEnds)
{
    // At 10 units a pixel the margin is 40 units.
    const struct Case {
        const char* what;
        ShapeGeometry shape;
        // Left, top, right, bottom. The circle of radius 100 round (500, 400) spans 400 to 600
        // across, so the margin of 40 puts its left at 360 and its right at 640.
        CanvasBox box;
    } cases[] = {
        {"circle", {ShapeKind::circle, 500, 400, 500, 400, 100}, {360, 260, 640, 540}},
        {"rectangle, corners in any order", {ShapeKind::rectangle, 900, 100, 300, 700}, {260, 60, 940, 740}},
        {"ellipse", {ShapeKind::ellipse, 0, 0, 200, 100}, {-40, -40, 240, 140}},
        {"line", {ShapeKind::line, 100, 700, 300, 200}, {60, 160, 340, 740}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SelectionFrame frame(c.shape, 10);
        EXPECT_EQ(frame.box(), c.box);
        if (c.shape.kind == ShapeKind::line) {
            ASSERT_EQ(frame.handles().size(), 2U);
            EXPECT_EQ(frame.handle_at(c.shape.x1, c.shape.y1)->grip, Grip::start);
            EXPECT_EQ(frame.handle_at(c.shape.x2 + 45, c.shape.y2 - 45)->grip, Grip::end);
        } else {
            ASSERT_EQ(frame.handles().size(), 4U);
            EXPECT_EQ(frame.handle_at(c.box.left, c.box.top)->grip, Grip::top_left);
            // Being 50 units off on both axes still hits while 51 on one axis misses, so the reach
            // is a square with its edge included, not a circle.
            EXPECT_EQ(frame.handle_at(c.box.right - 50, c.box.bottom + 50)->grip, Grip::bottom_right);
        }
        // Half a handle and a pixel is the reach; the shape's middle is no handle.
        EXPECT_FALSE(frame.handle_at(c.box.left - 51, c.box.top));
        // For the line this point, (200, 450), lies on the stroke itself.
        EXPECT_FALSE(frame.handle_at((c.box.left + c.box.right) / 2, (c.box.top + c.box.bottom) / 2));
    }
}

TEST(SelectionFrameTest, AHandleDraggedMovesItsPointAndTheRestStays)
{
    const struct Case {
        const char* what;
        ShapeGeometry shape;
        Grip grip;
        // An offset from where the handle was, not a new position.
        double dx;
        double dy;
        ShapeGeometry expected;
    } cases[] = {
        {"box, top left", {ShapeKind::rectangle, 100, 100, 300, 200}, Grip::top_left, -50, 20,
            {ShapeKind::rectangle, 50, 120, 300, 200}},
        {"box, bottom right past the other corner", {ShapeKind::ellipse, 100, 100, 300, 200}, Grip::bottom_right, -300,
            0, {ShapeKind::ellipse, 100, 100, 0, 200}},
        {"box, top right", {ShapeKind::rectangle, 100, 100, 300, 200}, Grip::top_right, 10, -10,
            {ShapeKind::rectangle, 100, 90, 310, 200}},
        {"circle, its farther side", {ShapeKind::circle, 0, 0, 0, 0, 100}, Grip::bottom_left, -30, 60,
            {ShapeKind::circle, 0, 0, 0, 0, 160}},
        {"circle, shrunk", {ShapeKind::circle, 0, 0, 0, 0, 100}, Grip::top_right, -40, 30,
            {ShapeKind::circle, 0, 0, 0, 0, 70}},
        {"line, its start", {ShapeKind::line, 0, 0, 100, 100}, Grip::start, 5, 6, {ShapeKind::line, 5, 6, 100, 100}},
        {"line, its end", {ShapeKind::line, 0, 0, 100, 100}, Grip::end, -5, 6, {ShapeKind::line, 0, 0, 95, 106}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A circle keeps its centre and takes the larger distance of the moved corner as its
        // radius: (100, -100) moved by (-40, 30) is (60, -70), giving 70. A box's corners are not
        // put back in order: 300 - 300 leaves x2 at 0, left of x1.
        EXPECT_EQ(editor::resized(c.shape, c.grip, c.dx, c.dy), c.expected);
    }
}

} // namespace
} // namespace vellum::testing
