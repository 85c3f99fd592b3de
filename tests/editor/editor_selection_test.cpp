// The editor's commands on a selection of several shapes, and the
// clipboard's records text and the export of the drawing or the selection.

#include "vellum/editor/editor.h"

#include "vellum/editor/drawing.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/editor/editor_fixture.h"
#include "tests/support/raised_by.h"
#include "tests/support/scratch_folder.h"
#include "vellum/conversions/text.h"
#include "vellum/tokens/error_codes.h"

namespace vellum::testing {
namespace {

using editor::Editor;
using editor::ShapeSlot;
using editor::StyleProperty;
using editor::Tool;

std::vector<std::string> records_of(Editor& editor)
{
    std::vector<std::string> records;
    for (const auto& shape : editor.drawing().shapes())
        records.push_back(utf8_from_utf16(shape->record()));
    return records;
}

// Three boxes in a row, pens 1, 2 and 3, 40 pixels square and 20 apart,
// the first from pixel (10, 10); the Select tool on, nothing selected.
void three_boxes(Editor& editor)
{
    editor.set_tool(Tool::rectangle);
    for (int pen = 1; pen <= 3; ++pen) {
        editor.set_property(StyleProperty::fore_colour, pen);
        drag(editor, 60 * pen - 50, 10, 60 * pen - 10, 50);
    }
    editor.set_tool(Tool::select);
}

void shift_click(Editor& editor, double x, double y)
{
    editor.press(x, y, true);
    editor.release(x, y);
}

TEST(EditorSelectionTest, ShiftClickAddsAndTakesAwayAndARubberBandSelectsWhatItHolds)
{
    Editor editor(400, 300);
    three_boxes(editor);
    const std::vector<ShapeSlot> shapes = editor.drawing().shapes();
    click(editor, 30, 30);
    shift_click(editor, 150, 30);
    EXPECT_EQ(editor.selection(), (std::vector<ShapeSlot>{shapes[0], shapes[2]}));
    // The picture holds the last one picked, whose pen the row shows.
    EXPECT_EQ(editor.drawing().selection(), shapes[2]);
    EXPECT_EQ(editor.style().fore_colour, 3);
    shift_click(editor, 150, 30);
    EXPECT_EQ(editor.selection(), (std::vector<ShapeSlot>{shapes[0]}));
    EXPECT_EQ(editor.drawing().selection(), shapes[0]);

    // A band from empty canvas round the second and third boxes; the first is only partly inside.
    drag(editor, 40, 5, 175, 60);
    EXPECT_EQ(editor.selection(), (std::vector<ShapeSlot>{shapes[1], shapes[2]}));
    // With Shift the band adds to the selection; a plain click on empty canvas clears it.
    editor.press(5, 5, true);
    editor.motion(55, 55);
    editor.release(55, 55);
    EXPECT_EQ(editor.selection(), (std::vector<ShapeSlot>{shapes[1], shapes[2], shapes[0]}));
    EXPECT_TRUE(editor.select_all());
    EXPECT_EQ(editor.selection(), shapes);
    click(editor, 300, 200);
    EXPECT_FALSE(editor.has_selection());
    EXPECT_EQ(editor.drawing().selection(), nullptr);
    EXPECT_FALSE(editor.dirty() && editor.can_redo());
}

TEST(EditorSelectionTest, EachCommandActsOnTheWholeSelectionAsOneStep)
{
    const struct Case {
        const char* name;
        bool (*command)(Editor&);
        // What the drawing's pens are afterwards, bottom first.
        std::vector<int32_t> pens;
        // How many shapes are selected once it is undone: those it changed that are still there.
        size_t selected_after_undo = 2;
    } cases[] = {
        {"drag", [](Editor& e) { return drag(e, 30, 30, 30, 130), true; }, {1, 2, 3}},
        {"nudge", [](Editor& e) { return e.nudge(10, -1); }, {1, 2, 3}},
        {"restyle", [](Editor& e) { return e.set_property(StyleProperty::draw_width, 4); }, {1, 2, 3}},
        {"to the top, their order kept", [](Editor& e) { return e.bring_to_top(); }, {2, 1, 3}},
        {"to the bottom, their order kept", [](Editor& e) { return e.send_to_bottom(); }, {1, 3, 2}},
        {"delete", [](Editor& e) { return e.delete_selected(); }, {2}},
        {"duplicate", [](Editor& e) { return e.duplicate(); }, {1, 2, 3, 1, 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor(400, 300);
        three_boxes(editor);
        click(editor, 30, 30);
        shift_click(editor, 150, 30);
        const std::vector<std::string> before = records_of(editor);
        ASSERT_TRUE(c.command(editor));
        std::vector<int32_t> pens;
        for (const auto& shape : editor.drawing().shapes())
            pens.push_back(shape->style().fore_colour);
        EXPECT_EQ(pens, c.pens);
        const std::vector<std::string> after = records_of(editor);
        EXPECT_NE(after, before);
        // The middle box is never touched.
        EXPECT_NE(std::ranges::find(after, before[1]), after.end());
        EXPECT_TRUE(editor.undo());
        EXPECT_EQ(records_of(editor), before);
        EXPECT_EQ(editor.selection().size(), c.selected_after_undo);
        EXPECT_TRUE(editor.redo());
        EXPECT_EQ(records_of(editor), after);
        EXPECT_TRUE(editor.undo());
        EXPECT_TRUE(editor.undo()); // the third box's making: one step back
        EXPECT_EQ(editor.drawing().shapes().size(), 2U);
    }
}

TEST(EditorSelectionTest, NudgesAndDuplicatesGoByPixelsAtTheZoomInWholeSteps)
{
    Editor editor(400, 300);
    editor.set_tool(Tool::line);
    drag(editor, 10, 10, 100, 50);
    editor.set_tool(Tool::select);
    click(editor, 55, 30);
    const ShapeSlot line = editor.selection().at(0);
    const editor::ShapeGeometry start = line->geometry();
    editor.nudge(1, 0);
    EXPECT_EQ(line->geometry(), start.moved(15, 0));
    editor.nudge(0, -10);
    EXPECT_EQ(line->geometry(), start.moved(15, -150));
    // Zoomed in 40 times a pixel is 0.375 units: a nudge goes 0.4, the view's precision being 0.1.
    editor.zoom(40);
    editor.nudge(1, 0);
    EXPECT_NEAR(line->geometry().x1, start.x1 + 15.4, 1e-3);
    editor.zoom(1.0 / 40);
    EXPECT_TRUE(editor.duplicate());
    ASSERT_EQ(editor.drawing().shapes().size(), 2U);
    const ShapeSlot copy = editor.drawing().shapes()[1];
    EXPECT_EQ(editor.selection(), (std::vector<ShapeSlot>{copy}));
    EXPECT_EQ(copy->geometry(), line->geometry().moved(150, 150));
    EXPECT_EQ(copy->style(), line->style());
    editor.cancel();
    EXPECT_FALSE(editor.nudge(1, 1));
    EXPECT_FALSE(editor.duplicate());
}

TEST(EditorSelectionTest, CopiedRecordsPasteAsTheSameShapesAndForeignTextLoadsAsAFileDoes)
{
    Editor source(400, 300);
    three_boxes(source);
    click(source, 150, 30);
    shift_click(source, 30, 30);
    const std::u16string copied = source.copied();
    const std::vector<std::string> records = records_of(source);
    // Bottom first, as a file has them.
    EXPECT_EQ(utf8_from_utf16(copied), records[0] + "\r\n" + records[2] + "\r\n");

    Editor target(400, 300);
    EXPECT_EQ(target.paste(copied), u"");
    EXPECT_EQ(records_of(target), (std::vector<std::string>{records[0], records[2]}));
    EXPECT_EQ(target.selection().size(), 2U);
    EXPECT_TRUE(target.undo());
    EXPECT_TRUE(target.drawing().shapes().empty());

    // Records typed elsewhere: what cannot be read is reported, the rest is made.
    const std::u16string messages = target.paste(u"Triangle(X1(1))\r\nCircle(X0(100)Y0(200)Radius(30)Hue(4))\r\n");
    EXPECT_NE(messages.find(u"Unknown object type 'Triangle'"), std::u16string::npos) << utf8_from_utf16(messages);
    EXPECT_NE(messages.find(u"Hue"), std::u16string::npos) << utf8_from_utf16(messages);
    EXPECT_EQ(records_of(target), (std::vector<std::string>{"Circle(X0(100)Y0(200)Radius(30))"}));
    // Text with no records makes nothing, and reports why.
    target.undo();
    EXPECT_NE(target.paste(u"no records here").find(u"No matching ')'"), std::u16string::npos);
    EXPECT_TRUE(target.drawing().shapes().empty());
    EXPECT_FALSE(target.can_undo());
}

// A PNG's width and height, from its header.
std::pair<int, int> png_size(const std::string& bytes)
{
    EXPECT_TRUE(bytes.starts_with("\x89PNG\r\n\x1a\n"));
    const auto number = [&](size_t at) {
        int value = 0;
        for (size_t i = at; i < at + 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes.at(i));
        return value;
    };
    return {number(16), number(20)};
}

TEST(EditorSelectionTest, ExportWritesTheWholeDrawingOrTheSelectionUnselected)
{
    Editor editor(400, 300);
    three_boxes(editor);
    click(editor, 30, 30);
    const auto whole = scratch_path("whole.png");
    const auto selected = scratch_path("selected.png");
    editor.export_to(whole, false);
    editor.export_to(selected, true);
    // 15 units a pixel with 20 pixels round; pens 1 pixel wide reach half a pixel out on each side.
    EXPECT_EQ(png_size(contents_of(whole)), std::make_pair(161 + 40, 41 + 40));
    EXPECT_EQ(png_size(contents_of(selected)), std::make_pair(41 + 40, 41 + 40));
    const auto svg = scratch_path("selected.svg");
    editor.export_to(svg, true);
    EXPECT_NE(contents_of(svg).find("<svg"), std::string::npos);
    // The selection stays, and no file has its highlight.
    EXPECT_EQ(editor.drawing().selection(), editor.drawing().shapes()[0]);
    EXPECT_EQ(contents_of(svg).find("rgb(100%, 100%, 0%)"), std::string::npos);
    for (const auto& [file, only] : {std::pair{"drawing.txt", false}, std::pair{"drawing.vlp", false}}) {
        const Error error = raised_by([&] { editor.export_to(scratch_path(file), only); });
        EXPECT_EQ(error.number(), errors::invalid_argument);
    }
    editor.cancel();
    const Error nothing = raised_by([&] { editor.export_to(scratch_path("none.png"), true); });
    EXPECT_EQ(nothing.number(), errors::invalid_argument);
}

} // namespace
} // namespace vellum::testing
