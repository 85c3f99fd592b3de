/*
 * Tests a picture in memory, without files: its list of shapes, its selection, its canvas and its
 * dirty flag. Factories append shapes, so the list runs from the bottom shape to the top one;
 * drawing follows that order, while a hit test prefers the later shape. The selection is held
 * apart from the list and may be an object that is not in it, in which case removing or restacking
 * raises an error and changes nothing. Shapes are told apart by identity, which is why many tests
 * use circles with equal fields. RecordingCanvas stands in for a real canvas and keeps the calls
 * made on it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/raised_by.h"
#include "tests/support/recording_canvas.h"
#include "vellum/conversions/text.h"
#include "vellum/document/picture.h"
#include "vellum/tokens/error.h"

namespace vellum::testing {
namespace {

// The picture's shapes, bottom first, by the names the test gave them.
std::string order_of(const vl_Picture& picture, const std::vector<std::shared_ptr<vl_Shape>>& named)
{
    std::string order;
    for (const auto& shape : picture.shapes()) {
        for (size_t i = 0; i < named.size(); ++i) {
            // Compares pointers, not fields, so equal circles keep their own letters. A shape that
            // was not named adds no letter: with B removed from three shapes the result is "AC".
            if (named[i] == shape) {
                order += static_cast<char>('A' + i);
            }
        }
    }
    return order;
}

// A selection of the host's own, outside any picture.
struct HostSelection : Selectable {
    // Keeps every write in order, so a test can see repeated or needless writes as well as the
    // final state.
    std::vector<bool> writes;
    void set_selected(bool selected) override { writes.push_back(selected); }
};

TEST(PictureTest, NewPictureIsEmptyAndClean)
{
    vl_Picture picture;
    EXPECT_TRUE(picture.shapes().empty());
    EXPECT_EQ(picture.SelectedObject(), nullptr);
    EXPECT_EQ(picture.FileName(), u"");
    EXPECT_EQ(picture.FileTitle(), u"");
    EXPECT_FALSE(picture.IsDirty());
    EXPECT_EQ(picture.ObjectAt(0, 0), nullptr);
}

TEST(PictureTest, FactoriesAppendOnTopWithThePicturesCanvas)
{
    vl_Picture picture;
    auto canvas = std::make_shared<RecordingCanvas>();
    picture.Initialize(canvas);

    auto circle = picture.NewCircle(10, 20, 5);
    EXPECT_EQ(circle->X0, 10);
    EXPECT_EQ(circle->Y0, 20);
    EXPECT_EQ(circle->Radius, 5);
    EXPECT_EQ(circle->Canvas, canvas);
    EXPECT_EQ(circle->Serialization(), u"Circle(X0(10)Y0(20)Radius(5))");
    EXPECT_TRUE(picture.IsDirty());

    // Opposite corners may be given in any order: 50, 40, 10, 20 is stored with the smaller values
    // in X1 and Y1. A line, further down, keeps its ends as given, since sorting each axis could
    // turn it into another line.
    auto rectangle = picture.NewRectangle(50, 40, 10, 20);
    EXPECT_EQ(rectangle->Serialization(), u"Rectangle(X1(10)Y1(20)X2(50)Y2(40))");
    auto ellipse = picture.NewEllipse(50, 40, 10, 20);
    EXPECT_EQ(ellipse->Serialization(), u"Ellipse(X1(10)Y1(20)X2(50)Y2(40))");
    auto line = picture.NewLine(50, 40, 10, 20);
    EXPECT_EQ(line->Serialization(), u"Line(X1(50)Y1(40)X2(10)Y2(20))");

    const std::vector<std::shared_ptr<vl_Shape>> expected = {circle, rectangle, ellipse, line};
    EXPECT_EQ(picture.shapes(), expected);
    EXPECT_TRUE(canvas->calls.empty());
}

TEST(PictureTest, FactoryBeforeInitializeMakesAShapeWithoutCanvas)
{
    vl_Picture picture;
    auto line = picture.NewLine(0, 0, 1, 1);
    // A missing canvas is accepted when a shape is made and matters only when drawing.
    EXPECT_EQ(line->Canvas, nullptr);
    EXPECT_EQ(picture.shapes().size(), 1u);
    EXPECT_TRUE(picture.IsDirty());
}

TEST(PictureTest, ObjectAtFindsTheTopmostHitAndChangesNothing)
{
    vl_Picture picture;
    auto lower = picture.NewRectangle(0, 0, 100, 100);
    auto upper = picture.NewCircle(50, 50, 20);
    picture.SelectedObject(lower);
    const bool dirty = picture.IsDirty();

    // This point lies in both shapes, and the one made later wins. The point (5, 5) is about 64
    // from the circle's centre, outside its radius of 20, so the rectangle is found there.
    EXPECT_EQ(picture.ObjectAt(50, 50), upper);
    EXPECT_EQ(picture.ObjectAt(5, 5), lower);
    EXPECT_EQ(picture.ObjectAt(500, 500), nullptr);
    EXPECT_EQ(picture.SelectedObject(), lower);
    EXPECT_EQ(upper->Selected, 0);
    EXPECT_EQ(picture.IsDirty(), dirty);
}

TEST(PictureTest, SelectingMovesTheSelectedFlag)
{
    vl_Picture picture;
    auto first = picture.NewCircle(0, 0, 1);
    auto second = picture.NewCircle(0, 0, 1);

    picture.SelectedObject(first);
    EXPECT_EQ(first->Selected, -1);
    // Selecting the same object again must leave its flag set. Setting the new object's flag
    // before clearing the old one's would end with 0 here, because both are the same object.
    picture.SelectedObject(first);
    EXPECT_EQ(first->Selected, -1);
    picture.SelectedObject(second);
    EXPECT_EQ(first->Selected, 0);
    EXPECT_EQ(second->Selected, -1);
    picture.SelectedObject(nullptr);
    EXPECT_EQ(second->Selected, 0);
    EXPECT_EQ(picture.SelectedObject(), nullptr);
}

TEST(PictureTest, SelectionMayBeTheHostsOwnObject)
{
    vl_Picture picture;
    picture.NewCircle(0, 0, 1);
    auto own = std::make_shared<HostSelection>();
    picture.SelectedObject(own);
    EXPECT_EQ(picture.SelectedObject(), own);
    // The selection is not in the list, so there is nothing to remove. The failed call must not
    // write to the object either: the writes below are one for selecting and one for deselecting.
    EXPECT_EQ(raised_by([&] { picture.RemoveSelectedObject(); }).number(), 9);
    picture.SelectedObject(nullptr);
    EXPECT_EQ(own->writes, (std::vector<bool>{true, false}));
}

TEST(PictureTest, RemoveSelectedObjectTakesOutTheVeryObjectSelected)
{
    vl_Picture picture;
    auto a = picture.NewCircle(0, 0, 1);
    auto b = picture.NewCircle(0, 0, 1); // equal to a in every field
    auto c = picture.NewCircle(0, 0, 1);
    picture.SelectedObject(b);
    picture.SetDirty();

    picture.RemoveSelectedObject();
    // Removing by equal fields would take out the first circle and leave "BC".
    EXPECT_EQ(order_of(picture, {a, b, c}), "AC");
    EXPECT_EQ(picture.SelectedObject(), nullptr);
    EXPECT_EQ(b->Selected, 0);
    EXPECT_TRUE(picture.IsDirty());
}

TEST(PictureTest, RestackingWithoutASelectionInTheListChangesNothing)
{
    const std::function<void(vl_Picture&)> members[] = {
        [](vl_Picture& p) { p.RemoveSelectedObject(); },
        [](vl_Picture& p) { p.SelectedObjectToTop(); },
        [](vl_Picture& p) { p.SelectedObjectToBottom(); },
    };
    // Each member has to fail in the same way in three situations: an empty picture, shapes
    // without a selection, and a selection that is not in the list.
    for (const auto& member : members) {
        vl_Picture empty;
        EXPECT_EQ(raised_by([&] { member(empty); }).number(), 9);
        EXPECT_TRUE(empty.shapes().empty());

        vl_Picture picture;
        auto a = picture.NewCircle(0, 0, 1);
        auto b = picture.NewCircle(0, 0, 1);
        EXPECT_EQ(raised_by([&] { member(picture); }).number(), 9);
        // A circle like those in the list, but never added to it: membership decides, not the
        // type. The failure must also leave it selected.
        auto stranger = std::make_shared<vl_Circle>();
        picture.SelectedObject(stranger);
        EXPECT_EQ(raised_by([&] { member(picture); }).number(), 9);
        EXPECT_EQ(order_of(picture, {a, b}), "AB");
        EXPECT_EQ(picture.SelectedObject(), stranger);
        EXPECT_EQ(stranger->Selected, -1);
    }
}

TEST(PictureTest, RestacksTheSelectionKeepingTheOthersInOrder)
{
    // Moving a shape takes it out and closes the gap: with B sent to the bottom, ABC becomes BAC.
    // C to the top and A to the bottom are already in place and must change nothing.
    const struct Case {
        char selected;
        bool to_top;
        const char* order;
    } cases[] = {
        {'A', true, "BCA"},
        {'B', true, "ACB"},
        {'C', true, "ABC"},
        {'A', false, "ABC"},
        {'B', false, "BAC"},
        {'C', false, "CAB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.selected) + (c.to_top ? " to top" : " to bottom"));
        vl_Picture picture;
        // Braced initializers are evaluated from left to right, so the circles are made in the
        // order of their letters and A is at the bottom.
        const std::vector<std::shared_ptr<vl_Shape>> shapes = {picture.NewCircle(0, 0, 1), picture.NewCircle(0, 0, 1),
            picture.NewCircle(0, 0, 1)};
        const auto& selected = shapes[c.selected - 'A'];
        picture.SelectedObject(selected);
        c.to_top ? picture.SelectedObjectToTop() : picture.SelectedObjectToBottom();
        EXPECT_EQ(order_of(picture, shapes), c.order);
        EXPECT_EQ(picture.SelectedObject(), selected);
        EXPECT_EQ(selected->Selected, -1);
    }
}

TEST(PictureTest, RestackingTheOnlyShapeKeepsIt)
{
    vl_Picture picture;
    auto only = picture.NewCircle(0, 0, 1);
    picture.SelectedObject(only);
    // The only shape is already at both ends, so neither call may lose it, double it or deselect
    // it.
    picture.SelectedObjectToBottom();
    picture.SelectedObjectToTop();
    EXPECT_EQ(picture.shapes().size(), 1u);
    EXPECT_EQ(picture.SelectedObject(), only);
    EXPECT_EQ(only->Selected, -1);
}

TEST(PictureTest, RedrawClearsThenDrawsBottomFirst)
{
    vl_Picture picture;
    auto canvas = std::make_shared<RecordingCanvas>();
    picture.Initialize(canvas);
    picture.Redraw();
    EXPECT_EQ(canvas->calls, std::vector<std::string>{"Cls"});

    picture.NewLine(1, 2, 3, 4);
    picture.NewRectangle(5, 6, 7, 8);
    canvas->calls.clear();
    picture.Redraw();
    // One call clears the canvas and each shape makes seven. The line's calls are therefore 1 to 7
    // and the rectangle's 8 to 14, and the indexes below pick the last call of each.
    ASSERT_EQ(canvas->calls.size(), 1u + 7 + 7);
    EXPECT_EQ(canvas->calls[0], "Cls");
    EXPECT_EQ(canvas->calls[7], "Line(i16 6, f32 1, f32 2, f32 3, f32 4, i32 0)");
    EXPECT_EQ(canvas->calls[14], "Line(i16 22, f32 5, f32 6, f32 7, f32 8, i32 0)");
}

TEST(PictureTest, RedrawFailsWithoutCanvasAndStopsAtAFailingShape)
{
    vl_Picture bare;
    EXPECT_EQ(raised_by([&] { bare.Redraw(); }).number(), 91);

    vl_Picture picture;
    auto canvas = std::make_shared<RecordingCanvas>();
    picture.Initialize(canvas);
    picture.NewCircle(0, 0, 1);
    // The middle shape loses its canvas after it was made. The count below shows the clearing and
    // the seven calls of the first circle: the failing one draws nothing, and the third is not
    // reached.
    picture.NewCircle(0, 0, 1)->Canvas = nullptr;
    picture.NewCircle(0, 0, 1);
    EXPECT_THROW(picture.Redraw(), Error);
    EXPECT_EQ(canvas->calls.size(), 1u + 7);
}

TEST(PictureTest, ShapesKeepTheCanvasTheyWereGiven)
{
    vl_Picture picture;
    auto first = std::make_shared<RecordingCanvas>();
    auto second = std::make_shared<RecordingCanvas>();
    picture.Initialize(first);
    auto early = picture.NewCircle(0, 0, 1);
    picture.Initialize(second);
    auto late = picture.NewCircle(0, 0, 1);
    picture.Redraw();
    EXPECT_EQ(early->Canvas, first);
    EXPECT_EQ(late->Canvas, second);
    // Initialize affects only later shapes. Redraw clears the picture's current canvas, the
    // second, so the first receives its circle's seven calls without a "Cls".
    EXPECT_EQ(first->calls.size(), 7u);
    EXPECT_EQ(second->calls.front(), "Cls");
    EXPECT_EQ(second->calls.size(), 1u + 7);
}

TEST(PictureTest, ListCountsFromOneAtTheBottomAndFindsShapesByIdentity)
{
    vl_Picture picture;
    auto a = picture.NewCircle(0, 0, 1);
    auto b = picture.NewCircle(0, 0, 1); // equal to a in every field
    auto c = picture.NewLine(0, 0, 1, 1);
    EXPECT_EQ(picture.Count(), 3);
    EXPECT_EQ(picture.Item(1), a);
    EXPECT_EQ(picture.Item(3), c);
    EXPECT_EQ(picture.IndexOf(b.get()), 2);
    picture.SelectedObject(a);
    picture.SelectedObjectToTop();
    // Moving a to the top makes the order b, c, a, so its index goes from 1 to 3. Once it is
    // removed its index is 0, which no shape can have because counting starts at 1.
    EXPECT_EQ(picture.IndexOf(a.get()), 3);
    picture.RemoveSelectedObject();
    EXPECT_EQ(picture.IndexOf(a.get()), 0);
    EXPECT_EQ(picture.IndexOf(nullptr), 0);
    // Two items are left, so 3 is the first index past the end. The smallest int32_t would
    // overflow if 1 were taken from it before the range check.
    for (const int32_t index : {0, -1, 3, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(index);
        const Error error = raised_by([&] { picture.Item(index); });
        EXPECT_EQ(error.number(), static_cast<int32_t>(0x8002000Bu)) << "DISP_E_BADINDEX, as collections give it";
        EXPECT_EQ(error.description(),
            u"Index " + utf16_from_utf8(std::to_string(index)) + u" is out of range: the collection holds 2 items");
    }
}

TEST(PictureTest, WorksPastSixteenBitPositions)
{
    vl_Picture picture;
    // 40000 is more than the 32767 that a signed 16-bit index can hold, so positions kept in that
    // type would go wrong in the calls below.
    for (int i = 0; i < 40000; ++i) {
        picture.NewLine(0, 0, 0, 0);
    }
    auto top = picture.NewCircle(0, 0, 1);
    // Held as a pointer of its own, so that the shape first at the bottom can be recognised after
    // another was put below it and removed again.
    auto bottom = picture.shapes().front();
    EXPECT_EQ(picture.ObjectAt(0, 0), top);
    // A miss has to go through the whole list, beyond the 16-bit range.
    EXPECT_EQ(picture.ObjectAt(1000, 1000), nullptr);
    picture.SelectedObject(top);
    picture.SelectedObjectToBottom();
    EXPECT_EQ(picture.shapes().front(), top);
    picture.RemoveSelectedObject();
    EXPECT_EQ(picture.shapes().front(), bottom);
    EXPECT_EQ(picture.shapes().size(), 40000u);
    EXPECT_EQ(picture.Count(), 40000);
    EXPECT_EQ(picture.Item(40000), picture.shapes().back());
    EXPECT_EQ(picture.IndexOf(picture.shapes().back().get()), 40000);
}

} // namespace
} // namespace vellum::testing
