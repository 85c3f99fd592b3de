/*
 * Checks that the fields of a shape are written as text records such as Circle(X0(10)) and read
 * back from them, in UTF-16 and in single bytes. CircleFields holds the values together with the
 * table that both directions follow, and its methods wrap the writing and reading calls. The
 * writer tests compare with literal records, the reader tests compare fields and logged messages,
 * and the round-trip tests feed written records back to the reader. The error log is shared state
 * that taking empties, so several tests take it once before reading to drop what earlier work left
 * there.
 */
#include "vellum/format/record.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/code_unit_texts.h"
#include "vellum/conversions/bit_cast.h"
#include "vellum/conversions/text.h"
#include "vellum/format/number_text.h"
#include "vellum/tokens/error_log.h"

namespace vellum::testing {
namespace {

// GoogleTest prints traces through narrow streams, so UTF-16 text is turned into UTF-8 first.
std::string shown(std::u16string_view text) { return utf8_from_utf16(text); }

// The fields of a circle at their defaults, and the table that describes them.
struct CircleFields {
    // Each initial value here must equal the default in the table below. The writer leaves out a
    // field at its table default, and a reader that starts from a fresh object then relies on the
    // initial value to restore it.
    float X0 = 0;
    float Y0 = 0;
    float Radius = 120;
    int16_t DrawWidth = 1;
    int32_t ForeColor = 0;
    int32_t FillColor = 0;
    int32_t FillStyle = 1;
    int32_t DrawStyle = 0;

    // Memberwise, so -0.0 equals 0.0, while a NaN makes an object unequal even to itself. Fields
    // that are to be compared after reading must therefore not hold NaN.
    bool operator==(const CircleFields&) const = default;

    // The order here is the order in which keys are written. The trailing true on the two style
    // fields limits what the reader accepts to 16 bits although the members hold 32:
    // FillStyle(100000) is an overflow, while ForeColor(100000) is read. The writer has no such
    // limit.
    static constexpr Property<CircleFields> table[] = {
        {u"X0", SingleField<CircleFields>{&CircleFields::X0, 0}},
        {u"Y0", SingleField<CircleFields>{&CircleFields::Y0, 0}},
        {u"Radius", SingleField<CircleFields>{&CircleFields::Radius, 120}},
        {u"DrawWidth", Int16Field<CircleFields>{&CircleFields::DrawWidth, 1}},
        {u"ForeColor", Int32Field<CircleFields>{&CircleFields::ForeColor, 0}},
        {u"FillColor", Int32Field<CircleFields>{&CircleFields::FillColor, 0}},
        {u"FillStyle", Int32Field<CircleFields>{&CircleFields::FillStyle, 1, true}},
        {u"DrawStyle", Int32Field<CircleFields>{&CircleFields::DrawStyle, 0, true}},
    };

    std::u16string record() const
    {
        std::u16string record;
        append_record<table, char16_t>(record, u"Circle", *this);
        return record;
    }
    // The kind is given in UTF-16 for this form too; only the output has one byte per character.
    std::string record_bytes() const
    {
        std::string bytes;
        append_record<table, char>(bytes, u"Circle", *this);
        return bytes;
    }

    // The list given as UTF-16, read as Unit code units.
    template <typename Unit>
    void read(std::u16string_view list)
    {
        // Owns the converted text for as long as the reader looks at it through the view.
        const std::basic_string<Unit> units = as_units<Unit>(list);
        // Works on the object as it stands: a field the list doesn't name keeps its present value,
        // so callers start from a new object when they expect defaults.
        read_property_list(u"Circle", *this, table, std::basic_string_view<Unit>(units));
    }

    // Found by GoogleTest through argument-dependent lookup, so that a failed comparison shows
    // field values instead of raw bytes.
    friend void PrintTo(const CircleFields& fields, std::ostream* os)
    {
        *os << "{X0 " << fields.X0 << ", Y0 " << fields.Y0 << ", Radius " << fields.Radius << ", DrawWidth "
            << fields.DrawWidth << ", ForeColor " << fields.ForeColor << ", FillColor " << fields.FillColor
            << ", FillStyle " << fields.FillStyle << ", DrawStyle " << fields.DrawStyle << "}";
    }
};

// Starts from the defaults and applies the change, so a case names just the fields that differ.
CircleFields with(auto change)
{
    CircleFields fields;
    change(fields);
    return fields;
}

TEST(RecordWriterTest, WritesKeysInTableOrderLeavingOutDefaults)
{
    const struct {
        CircleFields fields;
        std::u16string_view record;
    } cases[] = {
        {CircleFields{}, u"Circle()"},
        {with([](CircleFields& f) { f.X0 = 10, f.Radius = 50; }), u"Circle(X0(10)Radius(50))"},
        {with([](CircleFields& f) { f.X0 = 10, f.Radius = 120; }), u"Circle(X0(10))"},
        {with([](CircleFields& f) { f.X0 = -0.0f, f.Y0 = -0.0f; }), u"Circle()"},
        // Not exactly the default, so written, though its text is the default's.
        {with([](CircleFields& f) { f.Radius = std::nextafter(120.0f, 121.0f); }), u"Circle(Radius(120))"},
        {with([](CircleFields& f) {
             // The colour has its top bit set and is written as a signed number: 0x80000005 is
             // 2147483653, less 4294967296 gives -2147483643.
             f.ForeColor = static_cast<int32_t>(0x80000005u), f.FillStyle = 0, f.DrawStyle = 2;
         }),
            u"Circle(ForeColor(-2147483643)FillStyle(0)DrawStyle(2))"},
        {with([](CircleFields& f) { f.FillStyle = 100000; }), u"Circle(FillStyle(100000))"},
        {with([](CircleFields& f) {
             // Assigned in the reverse of table order, to show that the table alone decides the
             // order of the output. The singles are rounded to seven digits, so 12345678 becomes
             // 1.234568E+07.
             f.DrawStyle = 4, f.FillStyle = 7, f.FillColor = 65280, f.ForeColor = 255, f.DrawWidth = 3, f.Radius = 0.5f,
             f.Y0 = -12345.678f, f.X0 = 12345678;
         }),
            u"Circle(X0(1.234568E+07)Y0(-12345.68)Radius(0.5)DrawWidth(3)ForeColor(255)FillColor(65280)FillStyle(7)"
            u"DrawStyle(4))"},
        {with([](CircleFields& f) { f.X0 = std::numeric_limits<float>::quiet_NaN(); }), u"Circle(X0(NaN))"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(shown(c.record));
        EXPECT_EQ(c.fields.record(), c.record);
        EXPECT_EQ(c.fields.record_bytes(), latin1_from_text(c.record));
    }
}

TEST(RecordWriterTest, UsesTheKindItIsGiven)
{
    const CircleFields fields = with([](CircleFields& f) { f.Radius = 50; });
    std::u16string record;
    append_record<CircleFields::table, char16_t>(record, u"Line", fields);
    EXPECT_EQ(record, u"Line(Radius(50))");
}

// Seventeen keys of sixteen letters, LongPropertyKeyA to LongPropertyKeyQ.
constexpr auto long_keys = [] {
    // The braces set every element to zero, which lets the array be filled in step by step during
    // constant evaluation.
    std::array<std::array<char16_t, Property<CircleFields>::longest_key>, 17> keys{};
    constexpr std::u16string_view stem = u"LongPropertyKey";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::copy(stem.begin(), stem.end(), keys[i].begin());
        // The stem fills the first fifteen places and the letter takes the last. Index 16 gives
        // 'Q'.
        keys[i].back() = static_cast<char16_t>(u'A' + i);
    }
    return keys;
}();

// All naming X0: a record longer than any shape's, which the writer hands
// over in more than one piece.
constexpr auto long_table = []<std::size_t... index>(std::index_sequence<index...>)
{
    // The keys have no terminating zero, so each view is given its length. They must stay at
    // namespace scope: a constexpr table can hold pointers only to storage that lasts the whole
    // program.
    return std::array<Property<CircleFields>, sizeof...(index)>{
        {Property<CircleFields>{std::u16string_view(long_keys[index].data(), long_keys[index].size()),
            SingleField<CircleFields>{&CircleFields::X0, 0}}...}};
}
(std::make_index_sequence<long_keys.size()>());

TEST(RecordWriterTest, WritesLongRecordsWholeAfterWhatTheOutputHeld)
{
    // The subnormal number next below FLT_MIN, negated, has a long text of 14 characters. With a
    // 16-letter key and two brackets each property takes 32, so the record is 17 * 32 + 8 = 552
    // characters.
    const CircleFields fields = with([](CircleFields& f) { f.X0 = -std::nextafter(FLT_MIN, 0.0f); });
    std::u16string expected = u"Circle(";
    for (const Property<CircleFields>& property : long_table) {
        expected += std::u16string(property.key) + u"(-1.1754942E-38)";
    }
    expected += u")";

    // Text already in the output must survive, as the writer appends and doesn't replace.
    std::u16string text = u"earlier ";
    append_record<long_table, char16_t>(text, u"Circle", fields);
    EXPECT_EQ(text, u"earlier " + expected);
    std::string bytes = "earlier ";
    append_record<long_table, char>(bytes, u"Circle", fields);
    EXPECT_EQ(bytes, "earlier " + latin1_from_text(expected));
}

std::u16string unknown(std::u16string_view key)
{
    return u"Unknown token '" + std::u16string(key) + u"' in Circle object";
}

std::u16string type_mismatch(std::u16string_view key)
{
    return u"Error 13 processing Circle property '" + std::u16string(key) + u"'\r\nType mismatch";
}

std::u16string overflow(std::u16string_view key)
{
    return u"Error 6 processing Circle property '" + std::u16string(key) + u"'\r\nOverflow";
}

// The reader's tests run over UTF-16 and over bytes alike.
template <typename Unit>
class PropertyListReaderTest : public ::testing::Test {
};
TYPED_TEST_SUITE(PropertyListReaderTest, CodeUnitTypes, CodeUnitName);

// The cases fix these rules: keys match by exact case, with spaces round keys and values ignored;
// a repeated key takes the later value, but a failed one leaves the earlier value in place;
// reading goes on after a bad value or unknown key. Integers round halves to even before the range
// check, so 2.5 gives 2, 3.5 gives 4, and 32767.5 becomes 32768 and overflows. A single too small
// to hold, such as 1E-50, becomes 0 without a message.
TYPED_TEST(PropertyListReaderTest, SetsNamedFieldsAndLogsEachProblem)
{
    // The quotation starts at the unmatched bracket, not at the key or the start of the list, so
    // the same text serves for X0(1 and for Y0(3)X0(1. A message about an empty key follows it in
    // both cases.
    const std::u16string unmatched = u"No matching ')' in:\r\n    (1\r\n";
    const struct {
        std::u16string_view list;
        CircleFields fields;
        std::u16string log;
    } cases[] = {
        {u"", CircleFields{}, u""},
        {u"X0(5)", with([](CircleFields& f) { f.X0 = 5; }), u""},
        {u" X0 ( 7 ) ", with([](CircleFields& f) { f.X0 = 7; }), u""},
        {u"Color(5)X0(1)", with([](CircleFields& f) { f.X0 = 1; }), unknown(u"Color")},
        {u"x0(5)", CircleFields{}, unknown(u"x0")},
        {u"Selected(1)", CircleFields{}, unknown(u"Selected")},
        {u"Circle(X0(10))", CircleFields{}, unknown(u"Circle")},
        {u"X0(1)foo Y0(2)", with([](CircleFields& f) { f.X0 = 1; }), unknown(u"foo Y0")},
        {u"X0(abc)", CircleFields{}, type_mismatch(u"X0")},
        {u"X0()", CircleFields{}, type_mismatch(u"X0")},
        {u"X0(1,5)", CircleFields{}, type_mismatch(u"X0")},
        {u"Radius(1E+39)", CircleFields{}, overflow(u"Radius")},
        {u"X0(1E-50)", CircleFields{}, u""},
        {u"DrawWidth(40000)", CircleFields{}, overflow(u"DrawWidth")},
        {u"DrawWidth(32767.5)", CircleFields{}, overflow(u"DrawWidth")},
        {u"DrawWidth(-32768)", with([](CircleFields& f) { f.DrawWidth = -32768; }), u""},
        {u"DrawWidth(2.5)", with([](CircleFields& f) { f.DrawWidth = 2; }), u""},
        {u"DrawWidth(3.5)", with([](CircleFields& f) { f.DrawWidth = 4; }), u""},
        {u"FillStyle(100000)", CircleFields{}, overflow(u"FillStyle")},
        {u"FillStyle(-32768)DrawStyle(32767)", with([](CircleFields& f) { f.FillStyle = -32768, f.DrawStyle = 32767; }),
            u""},
        {u"DrawStyle(-32769)", CircleFields{}, overflow(u"DrawStyle")},
        {u"ForeColor(4294967295)", CircleFields{}, overflow(u"ForeColor")},
        {u"ForeColor(-1)FillColor(2147483647)",
            with([](CircleFields& f) { f.ForeColor = -1, f.FillColor = 2147483647; }), u""},
        {u"DrawStyle(2)Radius(5)X0(1)", with([](CircleFields& f) { f.DrawStyle = 2, f.Radius = 5, f.X0 = 1; }), u""},
        {u"X0(1)X0(2)", with([](CircleFields& f) { f.X0 = 2; }), u""},
        {u"X0(5)X0(abc)", with([](CircleFields& f) { f.X0 = 5; }), type_mismatch(u"X0")},
        {u"X0(abc)Y0(1)x(2)", with([](CircleFields& f) { f.Y0 = 1; }), type_mismatch(u"X0") + u"\r\n" + unknown(u"x")},
        {u"X0(1", CircleFields{}, unmatched + unknown(u"")},
        {u"Y0(3)X0(1", with([](CircleFields& f) { f.Y0 = 3; }), unmatched + unknown(u"")},
        // A ")" with no "(" left: the list cannot be taken further.
        {u"X0(1)Y0(2))", with([](CircleFields& f) { f.X0 = 1, f.Y0 = 2; }),
            u"Error 5 processing Circle property list\r\nInvalid procedure call or argument"},
        // With a "(" further on, the stray ")" is part of the next key.
        {u"X0(1))Radius(5)", with([](CircleFields& f) { f.X0 = 1; }), unknown(u")Radius")},
        {u"X0(1)5)", with([](CircleFields& f) { f.X0 = 1; }),
            u"Error 5 processing Circle property list\r\nInvalid procedure call or argument"},
        // Code units from 128 to 255 are quoted as they stand.
        {u"\u00C9(1)X0(\u00BD)", CircleFields{}, unknown(u"\u00C9") + u"\r\n" + type_mismatch(u"X0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(shown(c.list));
        // Called to empty the log, so that the comparison below sees this case's messages alone.
        taken_error_log();
        CircleFields fields;
        fields.read<TypeParam>(c.list);
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(taken_error_log(), c.log);
    }
}

TYPED_TEST(PropertyListReaderTest, UsesTheKindInItsMessages)
{
    taken_error_log();
    struct LineFields {
        float x1 = 0;
    } fields;
    // The key text comes from the table and not from the member's name, so X1 sets x1.
    const Property<LineFields> line[] = {{u"X1", SingleField<LineFields>{&LineFields::x1, 0}}};
    // One list that brings out all three kinds of message: a bad value, an unknown key and a stray
    // closing bracket.
    const std::basic_string<TypeParam> list = as_units<TypeParam>(u"X1(q)Z(1))");
    read_property_list(u"Line", fields, line, std::basic_string_view<TypeParam>(list));
    EXPECT_EQ(taken_error_log(), u"Error 13 processing Line property 'X1'\r\nType mismatch\r\n"
                                 u"Unknown token 'Z' in Line object\r\n"
                                 u"Error 5 processing Line property list\r\nInvalid procedure call or argument");
}

TYPED_TEST(PropertyListReaderTest, ReadsListsFarBeyondSixteenBitLengths)
{
    taken_error_log();
    std::u16string list;
    for (int i = 0; i < 10000; ++i) {
        list += u"X0(1.5) ";
    }
    // The repeated part gives 10000 * 8 = 80000 units and this adds 40005. The number alone has
    // 40001 digits, more than a signed 16-bit length can count, yet its leading zeros leave the
    // value at 2.
    list += u"Y0(" + std::u16string(40000, u'0') + u"2)";
    ASSERT_GT(list.size(), 100000u);
    CircleFields fields;
    fields.read<TypeParam>(list);
    EXPECT_EQ(fields, with([](CircleFields& f) { f.X0 = 1.5f, f.Y0 = 2; }));
    EXPECT_EQ(taken_error_log(), u"");
}

// The property list inside a record written by append_record.
std::u16string_view property_list(std::u16string_view record)
{
    // Drops the kind with its bracket and the final bracket. For Circle(X0(10)), 14 units with the
    // first bracket at 6, it takes 14 - 6 - 2 = 6 units from 7: X0(10). Circle() gives an empty
    // list. The result points into the record, which must outlive it.
    return record.substr(record.find(u'(') + 1, record.size() - record.find(u'(') - 2);
}

float random_single(std::mt19937& random)
{
    // Zeros, a default, and both ends of the range. The largest single is written as 3.402823E+38,
    // which is rounded down and so still fits when read.
    const float picks[] = {
        0.0f,
        -0.0f,
        120.0f,
        -40.0f,
        0.5f,
        12345.678f,
        -1e-30f,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        3e38f,
        -7.0f,
        1e-45f,
    };
    if (random() % 2 == 0) {
        return picks[random() % std::size(picks)];
    }
    float value;
    do {
        // Random bits spread the values over all magnitudes, where a uniform range would rarely
        // give small ones. One pattern in 256 is an infinity or NaN and is drawn again.
        value = bit_cast<float>(static_cast<uint32_t>(random()));
    } while (!std::isfinite(value));
    return value;
}

template <typename Integer>
Integer random_integer(std::mt19937& random)
{
    using Limits = std::numeric_limits<Integer>;
    const Integer picks[] = {Limits::min(), Limits::max(), 0, 1, -1};
    if (random() % 2 == 0) {
        return picks[random() % std::size(picks)];
    }
    // Keeps the low bits for a narrower type: 0x12348001 gives 0x8001, which is -32767 as int16_t.
    return static_cast<Integer>(random());
}

template <typename Unit>
class RecordRoundTripTest : public ::testing::Test {
};
TYPED_TEST_SUITE(RecordRoundTripTest, CodeUnitTypes, CodeUnitName);

TYPED_TEST(RecordRoundTripTest, ReadingTheWrittenListGivesTheWrittenFields)
{
    // A fixed seed makes a failure repeatable and gives both code unit types the same fields.
    std::mt19937 random(31337);
    for (int i = 0; i < 20000; ++i) {
        CircleFields written;
        written.X0 = random_single(random);
        written.Y0 = random_single(random);
        written.Radius = random_single(random);
        written.DrawWidth = random_integer<int16_t>(random);
        written.ForeColor = random_integer<int32_t>(random);
        written.FillColor = random_integer<int32_t>(random);
        // Drawn as 16-bit values though the members are wider, since the reader refuses style
        // codes outside that range.
        written.FillStyle = random_integer<int16_t>(random);
        written.DrawStyle = random_integer<int16_t>(random);
        const std::u16string record = written.record();
        SCOPED_TRACE(shown(record));

        // Integers must return exactly, but a single loses the digits its text leaves out.
        CircleFields expected = written;
        for (float* single : {&expected.X0, &expected.Y0, &expected.Radius}) {
            // Singles come back as their seven-digit texts read again.
            *single = single_from_text(single_text(*single));
        }
        // Must be new for each record, because fields at their defaults are absent from the list.
        CircleFields read;
        read.read<TypeParam>(property_list(record));
        ASSERT_EQ(read, expected);
        ASSERT_EQ(taken_error_log(), u"");
        ASSERT_EQ(read.record(), record);
        ASSERT_EQ(read.record_bytes(), latin1_from_text(record));
    }
}

TYPED_TEST(RecordRoundTripTest, StyleCodesBeyondSixteenBitsFailAndStayAtDefault)
{
    taken_error_log();
    CircleFields written;
    written.FillStyle = 100000;
    written.DrawStyle = -40000;
    written.ForeColor = 100000;
    CircleFields read;
    // The temporary record lives until the end of this statement, so the view into it stays valid
    // throughout the read.
    read.read<TypeParam>(property_list(written.record()));
    EXPECT_EQ(read, with([](CircleFields& f) { f.ForeColor = 100000; }));
    EXPECT_EQ(taken_error_log(), u"Error 6 processing Circle property 'FillStyle'\r\nOverflow\r\n"
                                 u"Error 6 processing Circle property 'DrawStyle'\r\nOverflow");
}

} // namespace
} // namespace vellum::testing
