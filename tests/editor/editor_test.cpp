#include "vellum/editor/editor.h"

#include "vellum/editor/drawing.h"
#include "vellum/editor/shape_handle.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/editor/editor_fixture.h"
#include "tests/support/raised_by.h"
#include "tests/support/recording_canvas.h"
#include "vellum/conversions/text.h"
#include "vellum/tokens/error_codes.h"

namespace vellum::testing {
namespace {

using editor::Editor;
using editor::ShapeGeometry;
using editor::ShapeSlot;
using editor::ShapeKind;
using editor::StyleProperty;
using editor::Tool;

constexpr int32_t highlight = 0xFFFF;

std::string record_of(const editor::ShapeSlot& shape) { return utf8_from_utf16(shape->record()); }

// The records of the drawing's shapes in the editor's order, bottom first.
std::vector<std::string> records_of(Editor& editor)
{
    // A slot can be null, as it is for the dot in the test of open; "?" holds its place so that
    // the other records keep their index.
    std::vector<std::string> records;
    for (const auto& shape : editor.drawing().shapes())
        records.push_back(shape != nullptr ? record_of(shape) : "?");
    return records;
}

// The canvas calls that a paint makes after clearing.
std::vector<std::string> painted(Editor& editor)
{
    RecordingCanvas canvas;
    editor.paint(canvas);
    // A paint must begin with Cls; leaving it off lets two paints be compared by their shapes
    // alone.
    EXPECT_EQ(canvas.calls.front(), "Cls");
    return {canvas.calls.begin() + 1, canvas.calls.end()};
}

void set_style(Editor& editor)
{
    editor.set_property(StyleProperty::fore_colour, 255);
    editor.set_property(StyleProperty::fill_colour, 65280);
    editor.set_property(StyleProperty::fill_style, 0);
    editor.set_property(StyleProperty::draw_width, 3);
    editor.set_property(StyleProperty::draw_style, 2);
}

// The pointer on pixel 100 is at canvas unit 1500 at the start view (15 units a pixel, the origin on pixel 0).
TEST(EditorTest, AToolDragPreviewsItsShapeAndMakesItOnReleaseWithTheCurrentStyle)
{
    // The tail shared by the four records: the values of set_style in the record's own order, with
    // the parenthesis that closes the record.
    const std::string style = "DrawWidth(3)ForeColor(255)FillColor(65280)FillStyle(0)DrawStyle(2))";
    const struct Case {
        Tool tool;
        std::string record;
    } cases[] = {
        // The circle is about the press and reaches the release: 30 and 40 pixels off, radius 50 pixels.
        {Tool::circle, "Circle(X0(1500)Y0(1200)Radius(750)" + style},
        // The others are between the two points; boxes put their corners in order.
        {Tool::rectangle, "Rectangle(X1(1500)Y1(1200)X2(1950)Y2(1800)" + style},
        {Tool::ellipse, "Ellipse(X1(1500)Y1(1200)X2(1950)Y2(1800)" + style},
        {Tool::line, "Line(X1(1950)Y1(1800)X2(1500)Y2(1200)" + style},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Editor editor(400, 300);
        set_style(editor);
        editor.set_tool(c.tool);
        // The circle is dragged down and right from its centre; the others go up and left, from
        // (130, 120) to (100, 80), so that boxes have corners to swap. At 15 units a pixel 130
        // gives 1950, which a line keeps as X1 and a box puts in X2.
        const bool circle = c.tool == Tool::circle;
        const double from_x = circle ? 100 : 130;
        const double from_y = circle ? 80 : 120;
        editor.press(from_x, from_y);
        EXPECT_TRUE(editor.motion(circle ? 130 : 100, circle ? 120 : 80));
        // Taken before the release: the preview is painted, but the drawing has no shape yet and
        // is not dirty.
        const std::vector<std::string> preview = painted(editor);
        EXPECT_TRUE(editor.drawing().shapes().empty());
        EXPECT_FALSE(editor.dirty());
        EXPECT_TRUE(editor.release(circle ? 130 : 100, circle ? 120 : 80));
        ASSERT_EQ(editor.drawing().shapes().size(), 1U);
        EXPECT_EQ(record_of(editor.drawing().shapes()[0]), c.record);
        EXPECT_TRUE(editor.dirty());
        // The preview drew what the shape draws.
        EXPECT_EQ(painted(editor), preview);
        EXPECT_FALSE(editor.has_selection());
    }
}

TEST(EditorTest, AClickOrATinyDragWithAShapeToolMakesNothing)
{
    Editor editor(400, 300);
    editor.set_tool(Tool::rectangle);
    click(editor, 50, 50);
    // Two pixels each way is too short to count as a drag, and neither gesture leaves an undo
    // step.
    drag(editor, 50, 50, 52, 48);
    EXPECT_TRUE(editor.drawing().shapes().empty());
    EXPECT_FALSE(editor.dirty());
    EXPECT_FALSE(editor.can_undo());
}

TEST(EditorTest, SelectPicksTheTopmostShapeUnderThePointerAndEmptyCanvasClears)
{
    Editor editor(400, 300);
    editor.set_tool(Tool::rectangle);
    editor.set_property(StyleProperty::fore_colour, 1);
    drag(editor, 10, 10, 100, 100);
    editor.set_property(StyleProperty::fore_colour, 2);
    drag(editor, 50, 50, 150, 150);
    editor.set_tool(Tool::select);
    // The point (75, 75) lies in both boxes, which span 10 to 100 and 50 to 150, so the upper one
    // is picked; (20, 20) below lies only in the first, and (300, 250) in neither.
    click(editor, 75, 75);
    EXPECT_EQ(editor.drawing().selection(), editor.drawing().shapes()[1]);
    EXPECT_EQ(drawn_pens(editor), (std::vector<int32_t>{1, highlight}));
    click(editor, 20, 20);
    EXPECT_EQ(drawn_pens(editor), (std::vector<int32_t>{highlight, 2}));
    // The properties row shows the selection's own.
    EXPECT_EQ(editor.style().fore_colour, 1);
    click(editor, 300, 250);
    EXPECT_FALSE(editor.has_selection());
    EXPECT_EQ(drawn_pens(editor), (std::vector<int32_t>{1, 2}));
    // Selecting is no edit: the last edit is still the second box's making.
    editor.save_as(scratch_path("saved.vlp"));
    click(editor, 20, 20);
    EXPECT_FALSE(editor.dirty());
    EXPECT_TRUE(editor.cancel());
    EXPECT_FALSE(editor.has_selection());
    // This undo removes the second box, which shows that neither the clicks nor the cancel left a
    // step of their own.
    EXPECT_TRUE(editor.undo());
    EXPECT_EQ(editor.drawing().shapes().size(), 1U);
}

TEST(EditorTest, DraggingTheSelectionMovesItByThePointerAtEveryZoom)
{
    const struct View {
        const char* name;
        double zoom;
        double scroll_x;
        double scroll_y;
    } views[] = {{"start view", 1, 0, 0}, {"zoomed in 4 times, scrolled", 4, 120, -35}, {"zoomed out", 0.3, -10, 5}};
    for (const View& v : views) {
        for (Tool tool : {Tool::circle, Tool::ellipse, Tool::line, Tool::rectangle}) {
            SCOPED_TRACE(std::string(v.name) + ", tool " + std::to_string(static_cast<int>(tool)));
            Editor editor(400, 300);
            editor.set_tool(tool);
            drag(editor, 150, 100, 190, 160);
            const editor::ShapeSlot shape = editor.drawing().shapes()[0];
            const editor::ShapeGeometry start = shape->geometry();
            const std::string before = record_of(shape);
            editor.zoom_at(v.zoom, 30, 40);
            editor.scroll_by(v.scroll_x, v.scroll_y);
            // Press on the shape's first point: a circle's centre, a line's end, a box's corner.
            const double x = editor.view().pointer_x(start.x1);
            const double y = editor.view().pointer_y(start.y1);
            editor.set_tool(Tool::select);
            drag(editor, x, y, x + 25, y - 10);
            const double upp = editor.view().view().units_per_pixel;
            const editor::ShapeGeometry moved = shape->geometry();
            // The pointer's canvas points are rounded to the view's precision.
            const double tolerance = editor.view().precision();
            EXPECT_NEAR(moved.x1, start.x1 + 25 * upp, tolerance);
            EXPECT_NEAR(moved.y1, start.y1 - 10 * upp, tolerance);
            EXPECT_NEAR(moved.x2 - moved.x1, start.x2 - start.x1, tolerance);
            EXPECT_NEAR(moved.y2 - moved.y1, start.y2 - start.y1, tolerance);
            EXPECT_EQ(moved.radius, start.radius);
            const std::string after = record_of(shape);
            EXPECT_TRUE(editor.undo());
            EXPECT_EQ(record_of(shape), before);
            EXPECT_TRUE(editor.redo());
            EXPECT_EQ(record_of(shape), after);
            EXPECT_EQ(editor.drawing().selection(), shape);
        }
    }
}

TEST(EditorTest, EscapeDuringAMovePutsTheShapeBack)
{
    Editor editor(400, 300);
    editor.set_tool(Tool::rectangle);
    drag(editor, 10, 10, 100, 100);
    const std::string before = record_of(editor.drawing().shapes()[0]);
    editor.set_tool(Tool::select);
    editor.press(50, 50);
    editor.motion(80, 90);
    // The move is applied to the shape before the release, so cancel has something to put back.
    EXPECT_NE(record_of(editor.drawing().shapes()[0]), before);
    EXPECT_TRUE(editor.cancel());
    // The release still arrives after the cancel and must not finish the move.
    editor.release(80, 90);
    EXPECT_EQ(record_of(editor.drawing().shapes()[0]), before);
    EXPECT_TRUE(editor.can_undo()); // the rectangle's making, not the move
    editor.undo();
    EXPECT_FALSE(editor.can_undo());
}

// Three rectangles with pens 1, 2 and 3, bottom first, the middle one selected.
void three_shapes(Editor& editor)
{
    editor.set_tool(Tool::rectangle);
    for (int pen = 1; pen <= 3; ++pen) {
        // A finished tool drag leaves its shape unselected, so this sets the pen of the next box
        // and does not recolour the last one.
        editor.set_property(StyleProperty::fore_colour, pen);
        drag(editor, 20 * pen, 20 * pen, 20 * pen + 100, 20 * pen + 100);
    }
    editor.set_tool(Tool::select);
    // The boxes span 20 to 120, 40 to 140 and 60 to 160. The point (55, 55) is in the first two
    // but short of the third, so the middle one is picked.
    click(editor, 55, 55);
}

TEST(EditorTest, EveryCommandUndoesAndRedoesThroughTheObjectModel)
{
    // Each command starts with the middle shape, pen 2, selected. pens_after is read once the
    // selection is dropped, so commands that change neither a pen nor the stack expect {1, 2, 3}.
    const struct Case {
        const char* name;
        std::function<bool(Editor&)> command;
        std::vector<int32_t> pens_after;
    } cases[] = {
        {"bring to top", [](Editor& e) { return e.bring_to_top(); }, {1, 3, 2}},
        {"send to bottom", [](Editor& e) { return e.send_to_bottom(); }, {2, 1, 3}},
        {"delete", [](Editor& e) { return e.delete_selected(); }, {1, 3}},
        {"fill colour", [](Editor& e) { return e.set_property(StyleProperty::fill_colour, 0x123456); }, {1, 2, 3}},
        {"pen colour", [](Editor& e) { return e.set_property(StyleProperty::fore_colour, 7); }, {1, 7, 3}},
        {"width", [](Editor& e) { return e.set_property(StyleProperty::draw_width, 9); }, {1, 2, 3}},
        {"move",
            [](Editor& e) {
                drag(e, 55, 55, 255, 205);
                return true;
            },
            {1, 2, 3}},
        {"new shape",
            [](Editor& e) {
                // Drops the selection first, so the pen set below goes to the new circle and not
                // to the middle box.
                e.cancel();
                e.set_tool(Tool::circle);
                e.set_property(StyleProperty::fore_colour, 4);
                drag(e, 300, 200, 320, 220);
                return true;
            },
            {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor(400, 300);
        three_shapes(editor);
        const auto original = scratch_path("original.vlp");
        // Gives the bytes to compare with after the undo, and clears the dirty flag so that the
        // command itself has to set it.
        editor.save_as(original);
        editor.cancel();
        const auto records = records_of(editor);
        EXPECT_TRUE(editor.drawing().selection() == nullptr);
        click(editor, 55, 55);
        EXPECT_TRUE(c.command(editor));
        EXPECT_TRUE(editor.dirty());
        editor.cancel();
        EXPECT_EQ(drawn_pens(editor), c.pens_after);
        const auto changed = records_of(editor);
        // In the fill, width and move cases the pens stay the same, so only the records show that
        // the command did something.
        EXPECT_NE(changed, records);

        ASSERT_TRUE(editor.undo());
        editor.cancel();
        EXPECT_EQ(drawn_pens(editor), (std::vector<int32_t>{1, 2, 3}));
        EXPECT_EQ(records_of(editor), records);
        // The file differs from none of it: the same bytes as before.
        const auto undone = scratch_path("undone.vlp");
        editor.save_as(undone);
        EXPECT_EQ(contents_of(undone), contents_of(original));

        ASSERT_TRUE(editor.redo());
        EXPECT_TRUE(editor.dirty());
        editor.cancel();
        EXPECT_EQ(drawn_pens(editor), c.pens_after);
        EXPECT_EQ(records_of(editor), changed);
    }
}

TEST(EditorTest, UndoGoesBackToTheStartAndRedoAllTheWayAgain)
{
    Editor editor(400, 300);
    three_shapes(editor);
    editor.delete_selected();
    click(editor, 150, 150);
    editor.send_to_bottom();
    editor.set_property(StyleProperty::fill_style, 6);
    drag(editor, 150, 150, 0, 0);
    const auto end = records_of(editor);
    int undone = 0;
    while (editor.undo())
        ++undone;
    EXPECT_EQ(undone, 7); // three shapes made, then four edits
    EXPECT_TRUE(editor.drawing().shapes().empty());
    // Back to the new drawing it started as.
    EXPECT_FALSE(editor.dirty());
    while (editor.redo()) {}
    EXPECT_EQ(records_of(editor), end);
    // A new edit forgets what was undone.
    editor.undo();
    editor.bring_to_top();
    EXPECT_FALSE(editor.can_redo());
}

TEST(EditorTest, TheDirtyFlagIsNeverClearWhenTheFileDiffers)
{
    Editor editor(400, 300);
    EXPECT_FALSE(editor.dirty());
    editor.set_tool(Tool::line);
    drag(editor, 10, 10, 100, 100);
    EXPECT_TRUE(editor.dirty());
    const auto file = scratch_path("picture.vlp");
    editor.save_as(file);
    EXPECT_FALSE(editor.dirty());
    EXPECT_EQ(editor.title(), u"" + utf16_from_utf8(file.filename().string()));
    // The file holds the line and the drawing is now empty, so undoing past a save makes a
    // difference too.
    editor.undo();
    EXPECT_TRUE(editor.dirty());
    editor.save();
    EXPECT_FALSE(editor.dirty());
    EXPECT_EQ(contents_of(file), "");
    editor.redo();
    EXPECT_TRUE(editor.dirty());
    editor.set_tool(Tool::select);
    click(editor, 50, 50);
    editor.save();
    editor.bring_to_top(); // already on top: nothing changes
    EXPECT_FALSE(editor.dirty());
    // The only shape is at the bottom as well as on top, so this changes nothing either.
    editor.send_to_bottom();
    EXPECT_FALSE(editor.dirty());
    editor.delete_selected();
    EXPECT_TRUE(editor.dirty());
}

TEST(EditorTest, AFailedLoadOrSaveRaisesTheLogAndChangesNothing)
{
    Editor editor(400, 300);
    editor.set_tool(Tool::rectangle);
    drag(editor, 10, 10, 100, 100);
    editor.set_tool(Tool::select);
    click(editor, 50, 50);
    const auto records = records_of(editor);
    // The box is selected, so this list holds the highlight, and comparing it later also checks
    // the selection.
    const auto pens = drawn_pens(editor);
    const auto view = editor.view().view();

    const Error load = raised_by([&] { editor.open(scratch_path("missing.vlp")); });
    EXPECT_EQ(load.number(), errors::raised_log);
    EXPECT_EQ(load.source(), u"vl_Picture.DataLoad");
    EXPECT_NE(load.description().find(u"\r\n"), std::u16string::npos) << utf8_from_utf16(load.description());
    const auto folder = scratch_path("folder");
    std::filesystem::create_directories(folder);
    // The folder exists but its "missing" subfolder does not, and saving does not create it.
    const Error save = raised_by([&] { editor.save_as(folder / "missing" / "picture.vlp"); });
    EXPECT_EQ(save.number(), errors::raised_log);
    EXPECT_EQ(save.source(), u"vl_Picture.DataSave");
    EXPECT_NE(save.description().find(u"\r\n"), std::u16string::npos) << utf8_from_utf16(save.description());
    // Each raised log holds only its own failure's lines.
    EXPECT_EQ(save.description().find(u"missing.vlp"), std::u16string::npos);

    EXPECT_EQ(records_of(editor), records);
    EXPECT_EQ(drawn_pens(editor), pens);
    EXPECT_EQ(editor.view().view(), view);
    EXPECT_TRUE(editor.dirty());
    // The path of the failed save_as was not kept, so the save below has nowhere to write and
    // raises invalid_argument.
    EXPECT_FALSE(editor.has_file());
    EXPECT_EQ(editor.title(), u"Untitled");
    EXPECT_EQ(raised_by([&] { editor.save(); }).number(), errors::invalid_argument);
    EXPECT_TRUE(editor.undo());
}

// A box's corners come from its record, which leaves out those at the
// kind's defaults.
TEST(EditorTest, BoxGeometryTakesTheKindsDefaultsForCornersTheRecordLeavesOut)
{
    const struct Case {
        const char* record;
        editor::ShapeGeometry geometry;
    } cases[] = {
        {"Rectangle()", {ShapeKind::rectangle, 0, 0, 120, 120}},
        {"Rectangle(X1(-40)Y2(300))", {ShapeKind::rectangle, -40, 0, 120, 300}},
        {"Ellipse(Y1(-60)X2(90))", {ShapeKind::ellipse, 0, -60, 90, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Editor editor(400, 300);
        editor.open(scratch_file("box.vlp", c.record));
        ASSERT_EQ(editor.drawing().shapes().size(), 1U);
        ASSERT_NE(editor.drawing().shapes()[0], nullptr);
        EXPECT_EQ(editor.drawing().shapes()[0]->geometry(), c.geometry);
    }
}

TEST(EditorTest, OpenListsEveryShapeInItsOrderAndFitsTheView)
{
    // Red box, a dot that no point hits, a sliver of an ellipse whose
    // drawing makes no call, a line, a blue circle; a kind the picture does
    // not know.
    const auto file = scratch_file("picture.vlp", "Rectangle(X1(-3000)Y1(-1500)X2(0)Y2(0)ForeColor(255))\r\n"
                                                  "Circle(X0(500)Y0(500)Radius(0)ForeColor(5))\r\n"
                                                  "Triangle()\r\n"
                                                  "Ellipse(X1(700)Y1(0)X2(700.5)Y2(900)ForeColor(6))\r\n"
                                                  "Line(X1(-3000)Y1(0)X2(3000)Y2(1500)ForeColor(65280))\r\n"
                                                  "Circle(X0(1500)Y0(750)Radius(600)ForeColor(16711680))\r\n");
    Editor editor(400, 300);
    editor.set_tool(Tool::line);
    drag(editor, 10, 10, 100, 100);
    const std::u16string messages = editor.open(file);
    EXPECT_NE(messages.find(u"Triangle"), std::u16string::npos) << utf8_from_utf16(messages);
    EXPECT_FALSE(editor.dirty());
    EXPECT_FALSE(editor.can_undo());
    EXPECT_EQ(editor.title(), u"" + utf16_from_utf8(file.filename().string()));
    // Every shape in the file's order, those that no point hits included.
    const auto pens = [&] {
        std::vector<int32_t> found;
        for (const ShapeSlot& shape : editor.drawing().shapes())
            found.push_back(shape->style().fore_colour);
        return found;
    };
    EXPECT_EQ(pens(), (std::vector<int32_t>{255, 5, 6, 65280, 16711680}));
    EXPECT_EQ(drawn_pens(editor), pens()) << "the list is the picture's own order";
    // A box's geometry is its corners, in order.
    EXPECT_EQ(editor.drawing().shapes()[2]->geometry(), (ShapeGeometry{ShapeKind::ellipse, 700, 0, 700.5f, 900}));

    // Fitted: the whole extent, centred.
    const CanvasView& view = editor.view().view();
    EXPECT_NEAR(view.pixel_x(-3000), 400 - view.pixel_x(3000), 1);
    EXPECT_GE(view.pixel_x(-3000), 0);
    EXPECT_LE(view.pixel_x(3000), 400);
    EXPECT_GE(view.pixel_y(-1500), 0);
    EXPECT_LE(view.pixel_y(1500), 300);

    // The circle, picked through the fitted view, goes down and the box
    // comes out and back, each keeping the others' places.
    editor.set_tool(Tool::select);
    click(editor, editor.view().pointer_x(1500), editor.view().pointer_y(750));
    EXPECT_TRUE(editor.send_to_bottom());
    editor.cancel();
    EXPECT_EQ(pens(), (std::vector<int32_t>{16711680, 255, 5, 6, 65280}));
    click(editor, editor.view().pointer_x(-1000), editor.view().pointer_y(-1000));
    EXPECT_TRUE(editor.delete_selected());
    EXPECT_EQ(pens(), (std::vector<int32_t>{16711680, 5, 6, 65280}));
    EXPECT_TRUE(editor.undo());
    editor.cancel();
    EXPECT_EQ(pens(), (std::vector<int32_t>{16711680, 255, 5, 6, 65280}));
    EXPECT_TRUE(editor.undo());
    editor.cancel();
    EXPECT_EQ(pens(), (std::vector<int32_t>{255, 5, 6, 65280, 16711680}));
    EXPECT_EQ(drawn_pens(editor), pens());
}

TEST(EditorTest, ACanvasThatFailsEndsThePaintWithItsOwnError)
{
    Editor editor(400, 300);
    editor.set_tool(Tool::circle);
    drag(editor, 100, 100, 130, 140);
    RecordingCanvas canvas;
    canvas.fail_at = 3; // Cls, then the circle's ForeColor, then its FillStyle
    const Error error = raised_by([&] { editor.paint(canvas); });
    // Through the automation layer a library error number n travels as the result 0x800A0000 + n.
    EXPECT_EQ(static_cast<uint32_t>(error.number()), 0x800A0000U + RecordingCanvas::failure_number);
    EXPECT_EQ(error.description(), RecordingCanvas::failure_description);
    // The failing call is recorded too, and nothing follows it.
    EXPECT_EQ(canvas.calls.size(), 3U);
    // The editor is none the worse: the next paint draws the whole drawing.
    EXPECT_EQ(painted(editor).size(), 7U);
}

TEST(EditorTest, ANewDrawingForAFileThatIsNotThereYetSavesThere)
{
    Editor editor(400, 300);
    const auto file = scratch_path("new.vlp");
    std::filesystem::remove(file);
    editor.set_save_path(file);
    // has_file tells that a save path is set, not that the file exists: it was removed just above.
    EXPECT_TRUE(editor.has_file());
    EXPECT_EQ(editor.title(), u"" + utf16_from_utf8(file.filename().string()));
    editor.set_tool(Tool::circle);
    drag(editor, 100, 100, 130, 140);
    editor.save();
    // The press at pixel 100 gives 1500, and a release 30 and 40 pixels off gives a radius of 50
    // pixels, or 750 units. The fill colour is the only style property written when the style was
    // left alone.
    EXPECT_EQ(contents_of(file), "Circle(X0(1500)Y0(1500)Radius(750)FillColor(15773792))\r\n");
    EXPECT_FALSE(editor.dirty());
    editor.new_drawing();
    EXPECT_FALSE(editor.has_file());
    EXPECT_TRUE(editor.drawing().shapes().empty());
    EXPECT_FALSE(editor.can_undo());
}

TEST(EditorTest, ZoomKeepsThePointUnderThePointerAndFitShowsTheDrawing)
{
    Editor editor(400, 300);
    editor.set_tool(Tool::rectangle);
    drag(editor, 100, 50, 300, 250);
    const float X = editor.view().canvas_x(123);
    const float Y = editor.view().canvas_y(45);
    editor.zoom_at(2.5, 123, 45);
    // The start view's 15 units a pixel, divided by 2.5.
    EXPECT_DOUBLE_EQ(editor.view().view().units_per_pixel, 6);
    EXPECT_NEAR(editor.view().canvas_x(123), X, 1e-3);
    EXPECT_NEAR(editor.view().canvas_y(45), Y, 1e-3);
    // Drags convert through the zoomed view: 100 pixels are 600 units now.
    editor.set_tool(Tool::rectangle);
    drag(editor, 10, 10, 110, 60);
    const editor::ShapeGeometry zoomed = editor.drawing().shapes()[1]->geometry();
    EXPECT_FLOAT_EQ(zoomed.x2 - zoomed.x1, 600);
    EXPECT_FLOAT_EQ(zoomed.y2 - zoomed.y1, 300);
    EXPECT_NEAR(zoomed.x1, editor.view().canvas_x(10), 1e-3);
    // Scrolling moves the view by whole pixels of the current zoom.
    const float before = editor.view().canvas_x(0);
    editor.scroll_by(-50, 0);
    EXPECT_FLOAT_EQ(editor.view().canvas_x(0), before - 300);
    // Takes out the second box, so that the fit below is for the first one alone.
    editor.undo();
    // The factor asks for 6e9 units a pixel, and the view stops at its maximum.
    editor.zoom_at(1e-9, 0, 0);
    EXPECT_DOUBLE_EQ(editor.view().view().units_per_pixel, editor::EditorView::max_units_per_pixel);
    editor.fit();
    const CanvasView& view = editor.view().view();
    // The box, 200 pixels square at the start view, fills the height but the margins.
    EXPECT_NEAR(view.pixel_y(editor.drawing().shapes()[0]->geometry().y1), 20, 1);
    EXPECT_NEAR(view.pixel_x(editor.drawing().shapes()[0]->geometry().x1), 70, 1);
}

TEST(EditorTest, PointerPositionsAreRoundedToTheViewsPrecision)
{
    // Scrolled by a fraction of a pixel, so that unrounded points would have long tails.
    const struct Case {
        double zoom;
        double precision;
    } cases[] = {{1, 1}, {0.25, 1}, {15, 1}, {30, 0.1}, {150, 0.1}, {200, 0.01}};
    for (const Case& c : cases) {
        SCOPED_TRACE("zoom " + std::to_string(c.zoom));
        Editor editor(400, 300);
        editor.zoom_at(c.zoom, 17, 23);
        editor.scroll_by(0.37, 0.61);
        EXPECT_DOUBLE_EQ(editor.view().precision(), c.precision);
        editor.set_tool(Tool::line);
        drag(editor, 31, 47, 203, 119);
        const editor::ShapeGeometry line = editor.drawing().shapes().at(0)->geometry();
        for (const float value : {line.x1, line.y1, line.x2, line.y2}) {
            // As near as single precision holds it.
            EXPECT_NEAR(value, std::round(value / c.precision) * c.precision, std::fabs(value) * 1e-6);
        }
        // Within a pixel of the pointer still.
        EXPECT_NEAR(line.x1, editor.view().view().canvas_x(31.5), editor.view().view().units_per_pixel);
        const std::string record = record_of(editor.drawing().shapes()[0]);
        EXPECT_EQ(record.find("0001"), std::string::npos) << record;
        EXPECT_EQ(record.find("9999"), std::string::npos) << record;
    }
}

TEST(EditorTest, UndoingBackToTheSavedStepShowsTheDrawingAsSaved)
{
    Editor editor(400, 300);
    editor.set_tool(Tool::line);
    drag(editor, 10, 10, 100, 100);
    editor.save_as(scratch_path("saved.vlp"));
    drag(editor, 20, 10, 100, 150);
    EXPECT_TRUE(editor.dirty());
    editor.undo();
    EXPECT_FALSE(editor.dirty());
    editor.undo();
    EXPECT_TRUE(editor.dirty());
    editor.redo();
    EXPECT_FALSE(editor.dirty());
    editor.redo();
    EXPECT_TRUE(editor.dirty());
    // Another edit in place of the one undone never comes back to the saved step.
    editor.undo();
    editor.undo();
    drag(editor, 30, 10, 100, 150);
    editor.undo();
    EXPECT_TRUE(editor.dirty());
    EXPECT_FALSE(editor.can_redo() && (editor.redo(), !editor.dirty()));
}

TEST(EditorTest, TheSelectionIsFramedWithItsHandlesOverTheDrawing)
{
    Editor editor(400, 300);
    editor.set_tool(Tool::rectangle);
    drag(editor, 10, 20, 100, 60);
    editor.set_tool(Tool::select);
    click(editor, 50, 40);
    const std::vector<std::string> calls = painted(editor);
    // The picture's own drawing first, its highlight included, then the
    // frame 4 pixels (60 units) out and a handle at each of its corners.
    const auto frame = std::ranges::find(calls, "Line(i16 22, f32 90, f32 240, f32 1560, f32 960, i32 14976053)");
    ASSERT_NE(frame, calls.end());
    EXPECT_NE(std::ranges::find(calls.begin(), frame, "ForeColor = i32 65535"), frame);
    EXPECT_EQ(std::count_if(frame, calls.end(), [](const std::string& call) { return call.starts_with("Line("); }), 5);
    EXPECT_NE(
        std::ranges::find(frame, calls.end(), "Line(i16 22, f32 1500, f32 900, f32 1620, f32 1020, i32 14976053)"),
        calls.end());
    editor.cancel();
    const std::vector<std::string> unselected = painted(editor);
    EXPECT_EQ(std::ranges::find(unselected, "Line(i16 22, f32 90, f32 240, f32 1560, f32 960, i32 14976053)"),
        unselected.end());
}

TEST(EditorTest, DraggingAHandleOfTheSelectionResizesItAsOneEdit)
{
    Editor editor(400, 300);
    editor.set_tool(Tool::ellipse);
    drag(editor, 10, 20, 100, 60);
    editor.set_tool(Tool::select);
    click(editor, 50, 40);
    const editor::ShapeSlot shape = editor.drawing().selection();
    const std::string before = record_of(shape);
    // The bottom-right handle is 4 pixels out from the corner at pixel (100, 60).
    drag(editor, 104, 64, 144, 84);
    EXPECT_EQ(shape->geometry(), (editor::ShapeGeometry{ShapeKind::ellipse, 150, 300, 2100, 1200}));
    EXPECT_EQ(editor.drawing().selection(), shape);
    EXPECT_TRUE(editor.undo());
    EXPECT_EQ(record_of(shape), before);
    // A press away from the handles still moves the shape.
    drag(editor, 50, 40, 60, 40);
    EXPECT_EQ(shape->geometry(), (editor::ShapeGeometry{ShapeKind::ellipse, 300, 300, 1650, 900}));
}

TEST(EditorTest, TheScrollbarsReachOverTheDrawingAndWhatTheWindowShows)
{
    Editor editor(400, 300);
    // Nothing drawn: the ranges are the window.
    EXPECT_EQ(editor.horizontal_range(), (editor::ScrollRange{0, 400, 400, 0}));
    editor.set_tool(Tool::rectangle);
    drag(editor, 500, 50, 700, 600);
    // The box from unit 7500 to 10500 across, 750 to 9000 down: pixels at 15 units, and the margin round them.
    EXPECT_EQ(editor.horizontal_range(), (editor::ScrollRange{0, 700 + 100, 400, 0}));
    EXPECT_EQ(editor.vertical_range(), (editor::ScrollRange{50 - 100, 600 + 100, 300, 0}));
    editor.scroll_to(350, 20);
    EXPECT_DOUBLE_EQ(editor.view().view().origin_x, 350 * 15.0);
    EXPECT_DOUBLE_EQ(editor.view().view().origin_y, 20 * 15.0);
    EXPECT_EQ(editor.horizontal_range(), (editor::ScrollRange{350, 800, 400, 350}));
    // Zoomed in twice, the drawing is twice as many pixels wide; a scroll past it widens the range.
    editor.zoom_at(2, 0, 0);
    editor.scroll_by(2000, 0);
    const editor::ScrollRange zoomed = editor.horizontal_range();
    EXPECT_DOUBLE_EQ(zoomed.value, 700 + 2000);
    EXPECT_DOUBLE_EQ(zoomed.lower, 1000 - 100);
    EXPECT_DOUBLE_EQ(zoomed.upper, zoomed.value + 400);
    // The extent follows the drawing once it changes.
    editor.undo();
    EXPECT_EQ(editor.horizontal_range(), (editor::ScrollRange{2700, 3100, 400, 2700}));
}

} // namespace
} // namespace vellum::testing
