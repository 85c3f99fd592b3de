// Shapes draw on a host's canvas by name, with exactly the VARIANT types
// and argument order of the canvas contract.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/server/recording_dispatch.h"
#include "tests/server/server_client.h"

namespace vellum::testing {

namespace {

// Checks the exact sequence of puts, gets and calls that shapes make on a host's canvas object.
// SetUp initializes the picture with a recording canvas, so shapes made afterwards through
// picture_ draw on it and leave their calls as text in canvas_->calls. Expected sequences are the
// state puts from prologue() joined with the calls particular to the shape. Tests clear the
// recording before the drawing they compare, since the list otherwise keeps growing.
class CanvasTest : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        initialize_with_canvas();
    }
};

// The five puts that open a shape's drawing, in order. The fore colour is a parameter because a
// selected shape puts 65535 where an unselected one here puts 0.
const std::vector<std::string> prologue(const std::string& fore_colour)
{
    return {"put ForeColor = I4 " + fore_colour, "put FillStyle = I4 1", "put FillColor = I4 0", "put DrawWidth = I2 1",
        "put DrawStyle = I4 0"};
}

std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& rest)
{
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

TEST_F(CanvasTest, EachKindDrawsWithTheContractsTypes)
{
    // The rectangle is made from (3, 4) to (1, 2) but drawn from (1, 2) to (3, 4), so its corners
    // get sorted. The ellipse in the box (0, 0) to (40, 20) becomes a Circle call with centre (20,
    // 10), radius 20 and aspect 20 / 40 = 0.5.
    const struct {
        const char16_t* factory;
        std::initializer_list<float> geometry;
        std::vector<std::string> drawing;
    } kinds[] = {
        {u"NewCircle", {10, 20, 5},
            {"get ForeColor", "call Circle(I2 2, R4& 10, R4& 20, R4& 5, I4 0, I2 0, I2 0, I2 0)"}},
        {u"NewLine", {1, 2, 3, 4}, {"get ForeColor", "call Line(I2 6, R4& 1, R4& 2, R4& 3, R4& 4, I4 0)"}},
        {u"NewRectangle", {3, 4, 1, 2}, {"get ForeColor", "call Line(I2 22, R4& 1, R4& 2, R4& 3, R4& 4, I4 0)"}},
        {u"NewEllipse", {0, 0, 40, 20}, {"call Circle(I2 256, R4& 20, R4& 10, R4& 20, I2 0, I2 0, I2 0, R4 0.5)"}},
    };
    for (const auto& kind : kinds) {
        // Copying the UTF-16 name one unit at a time into a narrow string works because the
        // factory names are plain ASCII.
        SCOPED_TRACE(std::string(kind.factory, kind.factory + std::char_traits<char16_t>::length(kind.factory)));
        const auto shape = object_of(call(*picture_, kind.factory, singles(kind.geometry)));
        canvas_->calls.clear();
        call(*shape, u"Draw");
        EXPECT_EQ(canvas_->calls, joined(prologue("0"), kind.drawing));
    }
}

TEST_F(CanvasTest, ColourReadFromTheCanvasGoesBackUntouched)
{
    // A double is an unlikely type for a colour, so a conversion between the get and the Line call
    // would show up in the recorded type or value.
    VARIANT odd_colour;
    odd_colour.vt = VT_R8;
    odd_colour.dblVal = 1.25;
    canvas_->fore_colour_to_give = odd_colour;
    const auto line = object_of(call(*picture_, u"NewLine", singles({1, 2, 3, 4})));
    put(*line, u"Selected", com::Variant(true));
    canvas_->calls.clear();
    call(*line, u"Draw");
    EXPECT_EQ(canvas_->calls,
        joined(prologue("65535"), {"get ForeColor", "call Line(I2 6, R4& 1, R4& 2, R4& 3, R4& 4, R8 1.25)"}));
}

TEST_F(CanvasTest, RedrawClearsThenDrawsBottomFirst)
{
    call(*picture_, u"NewCircle", singles({1, 1, 1}));
    call(*picture_, u"NewLine", singles({1, 2, 3, 4}));
    canvas_->calls.clear();
    call(*picture_, u"Redraw");
    ASSERT_EQ(canvas_->calls.size(), 1u + 7u + 7u);
    EXPECT_EQ(canvas_->calls[0], "call Cls()");
    EXPECT_EQ(canvas_->calls[7].substr(0, 11), "call Circle");
    EXPECT_EQ(canvas_->calls[14].substr(0, 9), "call Line");
}

TEST_F(CanvasTest, CanvasIsTheVeryObjectTheHostGave)
{
    const auto circle = object_of(call(*picture_, u"NewCircle", singles({1, 1, 1})));
    EXPECT_TRUE(same_object(object_of(get(*circle, u"Canvas")).get(), canvas_.get()));

    const auto other = com::make<RecordingDispatch>();
    putref(*circle, u"Canvas", other.get());
    EXPECT_TRUE(same_object(object_of(get(*circle, u"Canvas")).get(), other.get()));
    call(*circle, u"Draw");
    EXPECT_EQ(other->calls.size(), 7u);

    // A null reference is accepted and takes the canvas away; the get then succeeds with a null
    // pointer.
    putref(*circle, u"Canvas", nullptr);
    EXPECT_EQ(get(*circle, u"Canvas").value().pdispVal, nullptr);
}

TEST_F(CanvasTest, NewCanvasReachesOnlyShapesMadeAfterIt)
{
    const auto before = object_of(call(*picture_, u"NewCircle", singles({1, 1, 1})));
    const auto second = com::make<RecordingDispatch>();
    call(*picture_, u"Initialize", one_object(second.get()));
    const auto after = object_of(call(*picture_, u"NewCircle", singles({1, 1, 1})));
    canvas_->calls.clear();
    // Redraw clears the picture's current canvas, while each shape draws on the canvas it was made
    // with. The first canvas therefore gets 7 calls and no Cls, the second 1 + 7 = 8.
    call(*picture_, u"Redraw");
    EXPECT_EQ(canvas_->calls.size(), 7u) << "the first shape draws on the first canvas";
    ASSERT_EQ(second->calls.size(), 8u) << "Cls and the second shape on the second";
    EXPECT_EQ(second->calls[0], "call Cls()");
}

} // namespace

} // namespace vellum::testing
