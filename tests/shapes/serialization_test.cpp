// Each kind's record and property list, as hosts and files use them.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>

#include "tests/support/recording_canvas.h"
#include "vellum/conversions/text.h"
#include "vellum/shapes/circle.h"
#include "vellum/shapes/ellipse.h"
#include "vellum/shapes/line.h"
#include "vellum/shapes/rectangle.h"
#include "vellum/tokens/error.h"
#include "vellum/tokens/error_log.h"

namespace vellum::testing {
namespace {

// The error log is shared by all shapes and outlives a test, so the fixture guards both ends: a
// test must start with an empty log and leaves an empty one.
class SerializationTest : public ::testing::Test {
protected:
    void SetUp() override { EXPECT_EQ(taken_error_log(), u""); }
    // Taking the log also empties it. The text is dropped here, so entries left by a failed test
    // do not fail the next one.
    void TearDown() override { taken_error_log(); }
};

TEST_F(SerializationTest, NewShapesReadAsTheirKindAlone)
{
    EXPECT_EQ(vl_Circle().Serialization(), u"Circle()");
    EXPECT_EQ(vl_Line().Serialization(), u"Line()");
    EXPECT_EQ(vl_Rectangle().Serialization(), u"Rectangle()");
    EXPECT_EQ(vl_Ellipse().Serialization(), u"Ellipse()");
}

TEST_F(SerializationTest, RecordsNameOnlyWhatDiffersFromTheDefaults)
{
    vl_Circle circle;
    circle.X0 = 10;
    circle.Radius = 50;
    EXPECT_EQ(circle.Serialization(), u"Circle(X0(10)Radius(50))");
    // A field is left out when its value equals the default, even if it was set on purpose.
    circle.Radius = 120;
    EXPECT_EQ(circle.Serialization(), u"Circle(X0(10))");
    // Negative zero compares equal to 0, so it counts as the default and no "-0" is written.
    circle.X0 = -0.0f;
    EXPECT_EQ(circle.Serialization(), u"Circle()");

    vl_Line line;
    line.X2 = 50;
    EXPECT_EQ(line.Serialization(), u"Line(X2(50))");

    vl_Ellipse ellipse;
    ellipse.SetCoordinates(10, 20, 110, 220);
    ellipse.DrawWidth = 3;
    EXPECT_EQ(ellipse.Serialization(), u"Ellipse(X1(10)Y1(20)X2(110)Y2(220)DrawWidth(3))");

    vl_Rectangle rectangle;
    // Colours are written as signed decimals, so a value with the top bit set reads as negative:
    // 0x80000005 becomes -2147483643.
    rectangle.ForeColor = static_cast<int32_t>(0x80000005u);
    rectangle.FillStyle = 0;
    rectangle.DrawStyle = 2;
    EXPECT_EQ(rectangle.Serialization(), u"Rectangle(ForeColor(-2147483643)FillStyle(0)DrawStyle(2))");
    vl_Rectangle read;
    // The writing form takes the bare property list, without the kind's name and outer parentheses
    // that the reading form puts around it.
    read.Serialization(u"ForeColor(-2147483643)FillStyle(0)DrawStyle(2)");
    EXPECT_EQ(read.ForeColor, static_cast<int32_t>(0x80000005u));
    EXPECT_EQ(read.FillStyle, 0);
    EXPECT_EQ(read.DrawStyle, 2);
}

TEST_F(SerializationTest, WritingResetsEverythingButTheCanvas)
{
    auto canvas = std::make_shared<RecordingCanvas>();
    vl_Circle circle;
    circle.Canvas = canvas;
    circle.Radius = 50;
    circle.Y0 = 3;
    circle.DrawWidth = 4;
    circle.ForeColor = 255;
    circle.FillStyle = 0;
    circle.Selected = -1;
    // Only X0 is named, so the other fields must return to their defaults. Selected is reset as
    // well, though it never appears in a record.
    circle.Serialization(u"X0(5)");
    EXPECT_EQ(circle.X0, 5);
    EXPECT_EQ(circle.Y0, 0);
    EXPECT_EQ(circle.Radius, 120);
    EXPECT_EQ(circle.DrawWidth, 1);
    EXPECT_EQ(circle.ForeColor, 0);
    EXPECT_EQ(circle.FillStyle, 1);
    EXPECT_EQ(circle.Selected, 0);
    EXPECT_EQ(circle.Canvas, canvas);

    // Reset, it no longer draws highlighted.
    circle.Draw();
    EXPECT_EQ(canvas->calls.front(), "ForeColor = i32 0");

    // An empty list is valid input: it resets the shape and logs nothing.
    circle.Serialization(u"");
    EXPECT_EQ(circle.Serialization(), u"Circle()");
    EXPECT_EQ(taken_error_log(), u"");
}

TEST_F(SerializationTest, BoxCornersAreStoredAsTheTextGivesThem)
{
    vl_Rectangle rectangle;
    // Y1 and Y2 keep their defaults 0 and 120. The x values stay reversed, since reading a list
    // does not sort the corners.
    rectangle.Serialization(u"X1(100)X2(10)");
    EXPECT_EQ(rectangle.Serialization(), u"Rectangle(X1(100)X2(10))");
    // Hit testing does not sort them either: 50 lies between 10 and 100, yet the point misses.
    EXPECT_FALSE(rectangle.IsAt(50, 50));
    EXPECT_FALSE(rectangle.IsAt(100, 0));

    auto canvas = std::make_shared<RecordingCanvas>();
    rectangle.Canvas = canvas;
    rectangle.Draw();
    // The rectangle passes its corners on in stored order, 100 before 10.
    EXPECT_EQ(canvas->calls.back(), "Line(i16 22, f32 100, f32 0, f32 10, f32 120, i32 0)");

    vl_Ellipse reversed;
    reversed.Serialization(u"X1(100)X2(10)");
    vl_Ellipse ordered;
    // The same box with its corners in order, including the default y range. Unlike the rectangle,
    // the ellipse must draw identically either way.
    ordered.SetCoordinates(10, 0, 100, 120);
    auto reversed_canvas = std::make_shared<RecordingCanvas>();
    auto ordered_canvas = std::make_shared<RecordingCanvas>();
    reversed.Canvas = reversed_canvas;
    ordered.Canvas = ordered_canvas;
    reversed.Draw();
    ordered.Draw();
    EXPECT_EQ(reversed_canvas->calls, ordered_canvas->calls);
}

TEST_F(SerializationTest, RecordsReadBackReadTheSame)
{
    // Singles whose seven digits would read back as another single's text.
    const struct {
        // The list is read first, then the record it gives is read again and must repeat itself.
        // The text may change on the first pass, as 1E+28 becomes 9.999999E+27, but not on the
        // second.
        std::u16string_view list;
        std::u16string_view record;
    } cases[] = {
        {u"X1(100)X2(10000000500001389673138967309)", u"Rectangle(X1(100)X2(1.0000001E+28))"},
        {u"X1(100)X2(1E+28)", u"Rectangle(X1(100)X2(9.999999E+27))"},
        {u"Y1(-1.0000004E+28)Y2(1E-38)", u"Rectangle(Y1(-1.0000004E+28)Y2(1E-38))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8_from_utf16(c.list));
        vl_Rectangle rectangle;
        rectangle.Serialization(c.list);
        EXPECT_EQ(rectangle.Serialization(), c.record);
        vl_Rectangle copy;
        // "Rectangle(" is 10 characters; with the closing parenthesis 11 are dropped, which leaves
        // the bare list.
        copy.Serialization(c.record.substr(10, c.record.size() - 11));
        EXPECT_EQ(copy.Serialization(), c.record);
    }
    EXPECT_EQ(taken_error_log(), u"");
}

TEST_F(SerializationTest, ProblemsAreLoggedAndTheRestIsRead)
{
    // A bad property is skipped with a log entry and reading goes on. Names match by case, so x0
    // is unknown, and an unknown name's contents are not searched: Circle(X0(3)) sets nothing.
    // Spaces around names and values are ignored, but those inside a name belong to it, as in 'foo
    // Y0'. A repeated property takes the last value that converts, so X0(5)X0(abc) stays at 5.
    const struct Case {
        // Integers round halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 32767.5
        // goes to 32768 and overflows 16 bits. FillStyle is read in 16 bits too, so 100000
        // overflows. Colours have 32 signed bits, which take -1 but not 4294967295.
        std::u16string list;
        std::u16string record; // the circle's record afterwards
        // Entries are joined by a line break. A missing ')' produces two of them and X0 is not
        // set, whereas a surplus ')' comes after X0(1) has taken effect.
        std::u16string log;
    } cases[] = {
        {u"Color(5)X0(1)", u"Circle(X0(1))", u"Unknown token 'Color' in Circle object"},
        {u"x0(5)", u"Circle()", u"Unknown token 'x0' in Circle object"},
        {u"Selected(1)", u"Circle()", u"Unknown token 'Selected' in Circle object"},
        {u"Circle(X0(3))", u"Circle()", u"Unknown token 'Circle' in Circle object"},
        {u"X0(abc)", u"Circle()", u"Error 13 processing Circle property 'X0'\r\nType mismatch"},
        {u"X0()", u"Circle()", u"Error 13 processing Circle property 'X0'\r\nType mismatch"},
        {u"DrawWidth(40000)", u"Circle()", u"Error 6 processing Circle property 'DrawWidth'\r\nOverflow"},
        {u"DrawWidth(32767.5)", u"Circle()", u"Error 6 processing Circle property 'DrawWidth'\r\nOverflow"},
        {u"DrawWidth(-32768)", u"Circle(DrawWidth(-32768))", u""},
        {u"DrawWidth(2.5)", u"Circle(DrawWidth(2))", u""},
        {u"DrawWidth(3.5)", u"Circle(DrawWidth(4))", u""},
        {u"FillStyle(100000)", u"Circle()", u"Error 6 processing Circle property 'FillStyle'\r\nOverflow"},
        {u"ForeColor(4294967295)", u"Circle()", u"Error 6 processing Circle property 'ForeColor'\r\nOverflow"},
        {u"ForeColor(-1)", u"Circle(ForeColor(-1))", u""},
        {u"X0(1)X0(2)", u"Circle(X0(2))", u""},
        {u"X0(5)X0(abc)", u"Circle(X0(5))", u"Error 13 processing Circle property 'X0'\r\nType mismatch"},
        {u" X0 ( 7 ) ", u"Circle(X0(7))", u""},
        {u"X0(1)foo Y0(2)", u"Circle(X0(1))", u"Unknown token 'foo Y0' in Circle object"},
        {u"X0(1", u"Circle()", u"No matching ')' in:\r\n    (1\r\nUnknown token '' in Circle object"},
        {u"X0(1))", u"Circle(X0(1))", u"Error 5 processing Circle property list\r\nInvalid procedure call or argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8_from_utf16(c.list));
        vl_Circle circle;
        circle.Serialization(c.list);
        EXPECT_EQ(circle.Serialization(), c.record);
        // Taking the log in each round keeps one case's messages out of the next.
        EXPECT_EQ(taken_error_log(), c.log);
    }
}

TEST_F(SerializationTest, MessagesNameTheKind)
{
    vl_Line line;
    // Radius belongs to the circle only. X1 after it is still read, and fails on its own value.
    line.Serialization(u"Radius(1)X1(z)");
    vl_Rectangle rectangle;
    rectangle.Serialization(u"X0(1)");
    vl_Ellipse ellipse;
    ellipse.Serialization(u"Y2(1e99)");
    // Messages from three shapes gather in one log in the order they arose, with no line break
    // after the last. 1e99 is a number but lies beyond the single range.
    EXPECT_EQ(taken_error_log(), u"Unknown token 'Radius' in Line object\r\n"
                                 u"Error 13 processing Line property 'X1'\r\nType mismatch\r\n"
                                 u"Unknown token 'X0' in Rectangle object\r\n"
                                 u"Error 6 processing Ellipse property 'Y2'\r\nOverflow");
}

TEST_F(SerializationTest, LineReadsEveryField)
{
    // Each value differs from its default and the properties stand in the order a record writes
    // them, so the record must repeat the list exactly.
    const std::u16string list =
        u"X1(1)Y1(2)X2(3)Y2(4)DrawWidth(2)ForeColor(255)FillColor(65280)FillStyle(0)DrawStyle(1)";
    vl_Line line;
    line.Serialization(list);
    EXPECT_EQ(line.Serialization(), u"Line(" + list + u")");
    EXPECT_EQ(line.Y2, 4);
    EXPECT_EQ(line.FillColor, 65280);
}

// A random value of the kinds that round trips meet: integral, fractional,
// negative, tiny and huge.
float random_single(std::mt19937& random)
{
    std::uniform_int_distribution<int> pick(0, 5);
    switch (pick(random)) {
    case 0:
        return static_cast<float>(std::uniform_int_distribution<int>(-100000, 100000)(random));
    case 1:
        return std::uniform_real_distribution<float>(-1000, 1000)(random);
    case 2:
        // Scaling by 2 to the power -60 keeps the size below about 8.7e-19, which brings negative
        // exponents into the text.
        return std::ldexp(std::uniform_real_distribution<float>(-1, 1)(random), -60);
    case 3:
        return std::ldexp(std::uniform_real_distribution<float>(-1, 1)(random), 100);
    case 4:
        // A second draw picks the sign: odd gives the largest single, even its negative.
        return std::numeric_limits<float>::max() * (pick(random) % 2 ? 1 : -1);
    default:
        // 120 is the default of Radius, X2 and Y2, so some records leave these out and the reader
        // must restore them.
        return 120;
    }
}

template <typename Int>
Int random_integer(std::mt19937& random)
{
    const Int extremes[] = {std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max(), 0, 1, -1};
    std::uniform_int_distribution<int> pick(0, 9);
    const int choice = pick(random);
    // Choices 0 to 4 of 0 to 9 index the extremes, so about half the values come from that table.
    if (choice < 5) {
        return extremes[choice];
    }
    // The 64-bit distribution serves both widths, and its bounds are those of Int, so the cast
    // loses nothing.
    return static_cast<Int>(std::uniform_int_distribution<int64_t>(std::numeric_limits<Int>::min(),
        std::numeric_limits<Int>::max())(random));
}

void randomise_attributes(vl_Shape& shape, std::mt19937& random)
{
    shape.DrawWidth = random_integer<int16_t>(random);
    shape.ForeColor = random_integer<int32_t>(random);
    shape.FillColor = random_integer<int32_t>(random);
    // The reader takes style codes in 16 bits only.
    shape.FillStyle = random_integer<int16_t>(random);
    shape.DrawStyle = random_integer<int16_t>(random);
    // Set so that the round trip can show that it is not carried over: the copy must read 0.
    shape.Selected = -1;
}

// Writes shape's record into a fresh shape of its kind and expects the
// same record back; singles come back as their texts read again, which
// the second record shows as the same text.
template <typename Shape>
void expect_round_trip(const Shape& shape)
{
    const std::u16string record = shape.Serialization();
    // The first parenthesis ends the kind's name, whatever its length.
    const size_t open = record.find(u'(');
    Shape read;
    // Drops the name and both parentheses. For "Line()" open is 4 and the size 6, which leaves an
    // empty list.
    read.Serialization(std::u16string_view(record).substr(open + 1, record.size() - open - 2));
    EXPECT_EQ(read.Serialization(), record);
    EXPECT_EQ(read.DrawWidth, shape.DrawWidth);
    EXPECT_EQ(read.ForeColor, shape.ForeColor);
    EXPECT_EQ(read.FillColor, shape.FillColor);
    EXPECT_EQ(read.FillStyle, shape.FillStyle);
    EXPECT_EQ(read.DrawStyle, shape.DrawStyle);
    EXPECT_EQ(read.Selected, 0);
}

TEST_F(SerializationTest, RandomShapesOfEveryKindRoundTrip)
{
    // A fixed seed gives the same engine sequence on each run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 500; ++i) {
        SCOPED_TRACE(i);
        vl_Circle circle;
        circle.X0 = random_single(random);
        circle.Y0 = random_single(random);
        circle.Radius = random_single(random);
        randomise_attributes(circle, random);
        expect_round_trip(circle);

        vl_Line line;
        line.X1 = random_single(random);
        line.Y1 = random_single(random);
        line.X2 = random_single(random);
        line.Y2 = random_single(random);
        randomise_attributes(line, random);
        expect_round_trip(line);
        // Singles with at most seven digits come back exactly.
        vl_Line exact;
        // Gives 0.5 up to 499.5. Halves of this size are exact in binary, so the comparison needs
        // no tolerance.
        exact.Serialization(u"X1(" + utf16_from_utf8(std::to_string(i)) + u".5)");
        EXPECT_EQ(exact.X1, static_cast<float>(i) + 0.5f);

        vl_Rectangle rectangle;
        // C++ leaves the order of evaluating these arguments open, so which draw lands in which
        // corner may vary. The round trip holds for any arrangement.
        rectangle.SetCoordinates(random_single(random), random_single(random), random_single(random),
            random_single(random));
        randomise_attributes(rectangle, random);
        expect_round_trip(rectangle);

        vl_Ellipse ellipse;
        ellipse.SetCoordinates(random_single(random), random_single(random), random_single(random),
            random_single(random));
        randomise_attributes(ellipse, random);
        expect_round_trip(ellipse);
    }
    // Checked once for all rounds: even the largest singles and the integer extremes must read
    // back without an overflow entry.
    EXPECT_EQ(taken_error_log(), u"");
}

} // namespace
} // namespace vellum::testing
