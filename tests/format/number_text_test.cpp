/*
 * Checks the conversions between numbers and text in both directions: singles and 32-bit integers
 * to text, and text to singles and to 16-bit and 32-bit integers. The written texts are compared
 * with tables, with snprintf's %.7G and with std::to_string, as UTF-16 and as bytes. The typed
 * reading tests take UTF-16 cases and pass them through Converted, which hands them to the readers
 * in each code unit type. Input that must fail runs inside raised_by, whose error number tells a
 * text that is no number from a number out of range. Round trips through writer and reader tie the
 * two directions together.
 */
#include "vellum/format/number_text.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/code_unit_texts.h"
#include "tests/support/raised_by.h"
#include "vellum/conversions/bit_cast.h"
#include "vellum/conversions/text.h"
#include "vellum/format/float_chars.h"
#include "vellum/tokens/error_codes.h"

namespace vellum::testing {
namespace {

// Turns UTF-16 into UTF-8 for failure messages and for comparison with what snprintf writes.
std::string shown(std::u16string_view text) { return utf8_from_utf16(text); }

// What the writers write as bytes.
std::string single_bytes(float value)
{
    // The writer's return value marks where the text ends, so the buffer needs no terminating
    // null. The room is the constant that the writer's header offers for this.
    char bytes[number_text_room];
    return {bytes, write_single_text(bytes, value)};
}

std::string integer_bytes(int32_t value)
{
    char bytes[number_text_room];
    return {bytes, write_integer_text(bytes, value)};
}

// The conversions over a case's text as Unit code units.
template <typename Unit>
struct Converted {
    // The units are made in the same expression as the call, so a temporary from as_units lives
    // until the conversion has returned. Held in a named view first, it could be gone by then.
    static float single(std::u16string_view text)
    {
        return single_from_text(std::basic_string_view<Unit>(as_units<Unit>(text)));
    }
    static int16_t int16(std::u16string_view text)
    {
        return int16_from_text(std::basic_string_view<Unit>(as_units<Unit>(text)));
    }
    static int32_t int32(std::u16string_view text)
    {
        return int32_from_text(std::basic_string_view<Unit>(as_units<Unit>(text)));
    }
};

// The reading tests run over UTF-16 and over bytes alike.
template <typename Unit>
class NumberFromTextTest : public ::testing::Test {
protected:
    using Convert = Converted<Unit>;
};
// Each TYPED_TEST below runs once for every type in CodeUnitTypes. Its body reaches the
// conversions through TestFixture::Convert, because the fixture depends on the type.
TYPED_TEST_SUITE(NumberFromTextTest, CodeUnitTypes, CodeUnitName);

TEST(SingleTextTest, WritesSevenSignificantDigitsInTheGeneralFormat)
{
    // With seven digits the general format keeps the plain form for decimal exponents from -4 to
    // 6: 0.0001 and 9999999 are plain, 0.00001 and 1e7 take an exponent of at least two digits.
    // Trailing zeros are dropped, and -0 is written without its sign. Subnormals do not follow the
    // seven digits: the largest is written 1.1754942E-38, with eight, while FLT_MIN just above it
    // gets seven.
    const struct {
        float value;
        std::u16string_view text;
    } cases[] = {
        {12345678.0f, u"1.234568E+07"},
        {0.00001f, u"1E-05"},
        {1e20f, u"1E+20"},
        {0.5f, u"0.5"},
        {120.0f, u"120"},
        {-40.0f, u"-40"},
        {12345.678f, u"12345.68"},
        {0.0f, u"0"},
        {-0.0f, u"0"},
        {0.1f, u"0.1"},
        {1.0f / 3.0f, u"0.3333333"},
        {0.0001f, u"0.0001"},
        {0.00012345678f, u"0.0001234568"},
        {9999999.0f, u"9999999"},
        {1e7f, u"1E+07"},
        {99999992.0f, u"9.999999E+07"},
        {-1.5e-7f, u"-1.5E-07"},
        {std::nextafter(10000.0f, 0.0f), u"9999.999"},
        {FLT_MAX, u"3.402823E+38"},
        {std::numeric_limits<float>::denorm_min(), u"1E-45"},
        {-std::numeric_limits<float>::denorm_min(), u"-1E-45"},
        {1e-38f, u"1E-38"},
        {std::nextafter(FLT_MIN, 0.0f), u"1.1754942E-38"},
        {FLT_MIN, u"1.175494E-38"},
        // Above 1E+28 seven digits read back as the single below it, which
        // writes 9.999999E+27: these take the fewest digits that name them.
        {0x1.027e72p+93f, u"9.999999E+27"},
        {0x1.027e74p+93f, u"1.0000001E+28"},
        {-0x1.027e74p+93f, u"-1.0000001E+28"},
        {0x1.027e7ap+93f, u"1.0000004E+28"},
        {0x1.027e7cp+93f, u"1.000001E+28"},
        {std::numeric_limits<float>::infinity(), u"Infinity"},
        {-std::numeric_limits<float>::infinity(), u"-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), u"NaN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(shown(c.text));
        EXPECT_EQ(single_text(c.value), c.text);
        // The byte writer must give the same characters as the UTF-16 one, so a single table
        // serves both.
        EXPECT_EQ(single_bytes(c.value), latin1_from_text(c.text));
    }
}

TEST(SingleTextTest, MatchesSevenDigitGeneralFormatForRandomNormalFloats)
{
    // %.7G picks the exponent form by the same rule and rounds correctly.
    std::mt19937 random(20240611);
    // The fixed seed gives the same values on every run. It matters here: a draw such as
    // 0x1.027e74p+93, which is written 1.0000001E+28, would not match the 1E+28 of %.7G.
    for (int i = 0; i < 100000; ++i) {
        const float value = bit_cast<float>(static_cast<uint32_t>(random()));
        // The writer departs from %.7G for the others: -0 loses its sign, subnormals take their
        // fewest digits, and infinities are spelled out in full.
        if (!std::isnormal(value)) {
            continue;
        }
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.7G", static_cast<double>(value));
        ASSERT_EQ(shown(single_text(value)), expected) << std::hexfloat << value;
        ASSERT_EQ(single_bytes(value), expected) << std::hexfloat << value;
    }
}

// Coordinates mostly lie here, where the writer works the digits out
// itself: every 401st single of either sign, and the ties, which round to
// the even digit as the general format does.
TEST(SingleTextTest, MatchesSevenDigitGeneralFormatFromOneToTenMillion)
{
    // A failed ASSERT in here leaves only the lambda, so the loops that call it go on to the next
    // value.
    const auto expect_general = [](float value) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.7G", static_cast<double>(value));
        ASSERT_EQ(shown(single_text(value)), expected) << std::hexfloat << value;
        ASSERT_EQ(single_bytes(value), expected) << std::hexfloat << value;
    };
    // The bits of positive singles rise with their values, so adding to the bits walks the range
    // in order. A step of 401 gives about 485,000 values, each tried with both signs.
    for (uint32_t bits = bit_cast<uint32_t>(1.0f); bits < bit_cast<uint32_t>(1e7f); bits += 401) {
        expect_general(bit_cast<float>(bits));
        expect_general(-bit_cast<float>(bits));
    }
    // These are exact in binary and have a single 5 after the seventh digit, so they are true
    // ties. 1.0078125 lies midway between 1.007812 and 1.007813 and goes to the even 2; 1.0234375
    // goes up from 7 to 8. 8388607.5 is the last single below 2^23, where fractions end, and its
    // rounding carries into the digit before.
    const struct {
        float value;
        std::u16string_view text;
    } ties[] = {
        {1.0078125f, u"1.007812"},
        {1.0234375f, u"1.023438"},
        {-1.0234375f, u"-1.023438"},
        {1234.5625f, u"1234.562"},
        {1234.6875f, u"1234.688"},
        {8388606.5f, u"8388606"},
        {8388607.5f, u"8388608"},
    };
    for (const auto& tie : ties) {
        EXPECT_EQ(single_text(tie.value), tie.text);
        // The table's ties also go through snprintf, so the expected texts are confirmed by the
        // general format itself.
        expect_general(tie.value);
    }
}

TEST(IntegerTextTest, WritesPlainDecimal)
{
    // The smallest value is written as a difference because 2147483648 does not fit an int, so its
    // negation would not be an int either.
    for (const int32_t value : {0, 1234, -1, 2147483647, -2147483647 - 1}) {
        EXPECT_EQ(integer_bytes(value), std::to_string(value));
    }
    // Every count of digits, at the edges where it changes.
    for (int64_t power = 1; power <= 1000000000; power *= 10) {
        // For 1000 this tries 999, 1000 and 1001 and their negatives. All of them fit 32 bits, but
        // the last step takes power to 10^10, hence the 64-bit type.
        for (const int64_t value : {power - 1, power, power + 1, -power + 1, -power, -power - 1}) {
            EXPECT_EQ(integer_bytes(static_cast<int32_t>(value)), std::to_string(value));
        }
    }
    EXPECT_EQ(integer_text(0), u"0");
    EXPECT_EQ(integer_text(1234), u"1234");
    EXPECT_EQ(integer_text(-1), u"-1");
    EXPECT_EQ(integer_text(2147483647), u"2147483647");
    EXPECT_EQ(integer_text(-2147483647 - 1), u"-2147483648");
    EXPECT_EQ(integer_text(static_cast<int32_t>(0x80000005u)), u"-2147483643");
}

TYPED_TEST(NumberFromTextTest, SingleRoundsOnceToTheNearest)
{
    // These are all the digits of 2^-150, half the smallest subnormal 2^-149. Dropping or changing
    // one would turn the tie into a plain rounding.
    const std::u16string half_denorm_min = u"7.006492321624085354618647916449580656401309709382578858785341419448955"
                                           u"41342930300743319094181060791015625E-46";
    // One more digit, a 1, goes in before the exponent. The value is above the tie by the least
    // that this many digits can show, so a reader that stops looking at digits early gives zero
    // here.
    const std::u16string half_denorm_min_and_more = half_denorm_min.substr(0, half_denorm_min.find(u'E')) + u"1E-46";
    // An exponent of twenty nines does not fit 64 bits and must still come out as zero, not wrap
    // round. Nor can the exponent be judged alone: in the case with E+56 the leading zeros cancel
    // it and the value is 1.
    const struct {
        std::u16string_view text;
        float value;
    } cases[] = {
        {u"120", 120.0f},
        {u"-40", -40.0f},
        {u"+5", 5.0f},
        {u".5", 0.5f},
        {u"5.", 5.0f},
        {u"-.25", -0.25f},
        {u"12345.68", 12345.68f},
        {u"1.234568E+07", 12345680.0f},
        {u"1E-05", 0.00001f},
        {u"1e5", 1e5f},
        {u"1E5", 1e5f},
        {u"2.5e-3", 2.5e-3f},
        {u"0000.000100", 1e-4f},
        {u"3.402823E+38", 3.402823e38f},
        // Exactly halfway between 1 and the next single: ties to even. The
        // one above it would become the halfway point if rounded through
        // double first.
        {u"1.000000059604644775390625", 1.0f},
        {u"1.0000000596046447753906250001", std::nextafter(1.0f, 2.0f)},
        // Just below halfway from the largest single to 2^128.
        {u"340282356779733661637539395458142568447", FLT_MAX},
        // Tiny magnitudes: the nearest subnormal, or zero.
        {u"1E-45", std::numeric_limits<float>::denorm_min()},
        {u"7.1E-46", std::numeric_limits<float>::denorm_min()},
        // Exactly half the smallest subnormal ties to zero; a hair above it does not.
        {half_denorm_min, 0.0f},
        {half_denorm_min_and_more, std::numeric_limits<float>::denorm_min()},
        {u"1E-50", 0.0f},
        {u"1E-99999999999999999999", 0.0f},
        {u"0.00000000000000000000000000000000000000000000000000000001E+56", 1.0f},
        {u"Infinity", std::numeric_limits<float>::infinity()},
        {u"+Infinity", std::numeric_limits<float>::infinity()},
        {u"-Infinity", -std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(shown(c.text));
        // Comparing bits would also show a zero of the wrong sign, which == lets pass.
        EXPECT_EQ(bit_cast<uint32_t>(TestFixture::Convert::single(c.text)), bit_cast<uint32_t>(c.value));
    }
}

TYPED_TEST(NumberFromTextTest, SingleKeepsTheSignOfZeroAndReadsNotANumber)
{
    EXPECT_TRUE(std::signbit(TestFixture::Convert::single(u"-0")));
    // A value too small to hold becomes zero but keeps the sign of its text.
    EXPECT_TRUE(std::signbit(TestFixture::Convert::single(u"-1E-50")));
    EXPECT_FALSE(std::signbit(TestFixture::Convert::single(u"0")));
    EXPECT_TRUE(std::isnan(TestFixture::Convert::single(u"NaN")));
    EXPECT_TRUE(std::isnan(TestFixture::Convert::single(u"-NaN")));
}

TYPED_TEST(NumberFromTextTest, SingleReadsVeryLongDigitRuns)
{
    // The 1 stands at decimal place 50001, which the exponent cancels exactly, leaving 1.5.
    // Neither the zeros nor the large exponent may be cut short.
    EXPECT_EQ(TestFixture::Convert::single(u"0." + std::u16string(50000, u'0') + u"15E+50001"), 1.5f);
    EXPECT_EQ(TestFixture::Convert::single(std::u16string(5000, u'0') + u"7"), 7.0f);
}

// Short plain decimals, which have a path of their own, around its limits
// (nine digits, ten after the point, 2^24 without the point) and past
// them: the single the standard conversion gives, bit for bit.
TYPED_TEST(NumberFromTextTest, SingleReadsShortDecimalsAsTheStandardConversionDoes)
{
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> length(1, 11);
    // 16777217 is 2^24 + 1, which no single holds, and it ties down to 16777216. 0.0000000001 has
    // ten digits after the point and the next text eleven, one on each side of that limit.
    std::vector<std::string> texts = {"16777216", "16777217", "1677721.7", "1677721.6", "1677721.5", "0.0000000001",
        "0.00000000001", "9.999999", "123456789", ".1234567891", "-0.0", "0.", "-.5"};
    for (int i = 0; i < 1000000; ++i) {
        const int count = length(random);
        std::string digits;
        // Numbers near 2^24 as often as any others.
        if (i % 4 == 0) {
            // This gives whole numbers from 2^24 - 64 to 2^24 + 63. The point put in below then
            // makes decimals whose digits, taken without it, lie on either side of the limit.
            digits = std::to_string(16777216 - 64 + static_cast<int>(random() % 128));
        } else {
            for (int k = 0; k < count; ++k) {
                digits += static_cast<char>('0' + digit(random));
            }
        }
        // The position runs from 0 to one past the length. For "123", 0 gives ".123", 3 gives
        // "123." and 4 means no point at all.
        const auto point = random() % (digits.size() + 2);
        std::string text = random() % 2 == 0 ? "-" : "";
        text += point > digits.size() ? digits : digits.substr(0, point) + "." + digits.substr(point);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        float expected = 0;
        // The end must be the end of the text. If the conversion stopped early, expected would
        // hold the value of a prefix and the comparison below would mean nothing.
        ASSERT_EQ(float_from_chars(text.data(), text.data() + text.size(), expected, std::chars_format::fixed).ptr,
            text.data() + text.size());
        const float read = TestFixture::Convert::single(utf16_from_utf8(text));
        ASSERT_EQ(bit_cast<uint32_t>(read), bit_cast<uint32_t>(expected)) << text;
    }
}

TEST(SingleTextTest, ReadsBackAsTheSameSevenDigits)
{
    std::mt19937 random(7);
    for (int i = 0; i < 100000; ++i) {
        const float value = bit_cast<float>(static_cast<uint32_t>(random()));
        // Zeros and subnormals stay in; infinities and NaN are tried after the loop, as the bound
        // on the difference has no meaning for them.
        if (!std::isfinite(value)) {
            continue;
        }
        const std::u16string text = single_text(value);
        const float read = single_from_text(text);
        // The text is what must survive, not the value: seven digits do not name every single, so
        // read may be a neighbour of value that is written alike.
        ASSERT_EQ(single_text(read), text);
        // Seven digits and one single rounding stay within a millionth.
        ASSERT_LE(std::fabs(read - value), std::fabs(value) * 1e-6f) << shown(text);
    }
    for (const float special : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(single_from_text(single_text(special)), special);
    }
    EXPECT_TRUE(std::isnan(single_from_text(single_text(std::numeric_limits<float>::quiet_NaN()))));
}

TEST(SingleTextTest, EverySubnormalReadsBackAsItselfFromItsFewestDigits)
{
    // All 2^23 - 1 positive subnormals, each also negated; in WebAssembly,
    // whose C library converts subnormals some hundred times slower, every
    // 97th (the native comparison of the conversions covers the rest).
#if defined(__EMSCRIPTEN__)
    constexpr uint32_t step = 97;
#else
    // This makes more than eight million rounds, so anything added to the loop below is paid for
    // that many times.
    constexpr uint32_t step = 1;
#endif
    for (uint32_t bits = 1; bits < 0x00800000u; bits += step) {
        const float value = bit_cast<float>(bits);
        const std::u16string text = single_text(value);
        ASSERT_EQ(single_from_text(text), value) << shown(text);
        ASSERT_EQ(single_from_text(u"-" + text), -value) << shown(text);
        // Subnormals are evenly spaced, so when any text of one digit fewer
        // read back as the value, the nearest one would.
        const std::u16string mantissa = text.substr(0, text.find(u'E'));
        // The point is not a digit. For "1.1754942E-38" the mantissa has nine characters and so
        // eight digits; "1E-45" has no point and one digit.
        const auto digits = static_cast<int>(mantissa.size() - (mantissa.find(u'.') == std::u16string::npos ? 0 : 1));
        // A single digit cannot be shortened. Only every 16th pattern is tried, which keeps down
        // the cost of the extra formatting and reading.
        if (digits > 1 && bits % 16 == 0) {
            char shorter[32];
            // The precision of %E counts the digits after the point, and one stands before it. So
            // digits - 2 asks for one significant digit fewer: eight digits give a precision of 6
            // and a text of seven.
            std::snprintf(shorter, sizeof shorter, "%.*E", digits - 2, static_cast<double>(value));
            ASSERT_NE(single_from_text(utf16_from_utf8(shorter)), value) << shown(text) << " and " << shorter;
        }
    }
}

// The digits of a number text's mantissa, leading zeros left out.
int significant_digit_count(std::u16string_view text)
{
    int count = 0;
    // Without an 'E', find gives npos and substr takes the whole text.
    for (const char16_t c : text.substr(0, text.find(u'E'))) {
        // A zero counts only after another digit has: "0.0001234568" has seven and "1.000001E+28"
        // also seven. The sign and the point match neither test.
        if ((c >= u'1' && c <= u'9') || (c == u'0' && count > 0)) {
            ++count;
        }
    }
    return count;
}

// Every single within a few thousand steps of each power of ten, where the
// decimal step changes, and a spread of random bit patterns.
std::vector<float> dense_singles()
{
    std::vector<float> singles;
    constexpr int steps = 2000;
    for (int power = -45; power <= 38; ++power) {
        const float near = std::strtof(("1e" + std::to_string(power)).c_str(), nullptr);
        // The bits are held in a signed 64-bit integer because near 1e-45, whose pattern is 1,
        // subtracting the steps goes below zero.
        const auto bits = static_cast<int64_t>(bit_cast<uint32_t>(near));
        // Starting at 1 at the lowest keeps zero and negative patterns out. At the top, 1e38 plus
        // 2000 steps is still well below infinity.
        for (int64_t b = std::max<int64_t>(bits - steps, 1); b <= bits + steps; ++b) {
            singles.push_back(bit_cast<float>(static_cast<uint32_t>(b)));
        }
    }
    std::mt19937 random(1138);
    for (int i = 0; i < 1000000; ++i) {
        // These may be NaN or infinite, so a caller has to filter them.
        singles.push_back(bit_cast<float>(static_cast<uint32_t>(random())));
    }
    return singles;
}

TEST(SingleTextTest, EveryTextReadsBackAsASingleOfTheSameText)
{
    int changed = 0;
    for (const float sample : dense_singles()) {
        // Both signs are tried because dense_singles gives only positive values around the powers
        // of ten.
        for (const float value : {sample, -sample}) {
            if (!std::isfinite(value)) {
                continue;
            }
            const std::u16string text = single_text(value);
            const float read = single_from_text(text);
            ASSERT_EQ(single_text(read), text) << std::hexfloat << value;
            char seven[32];
            std::snprintf(seven, sizeof seven, "%.7G", static_cast<double>(value));
            // Subnormals and zero follow rules of their own, and a normal single written with the
            // usual seven digits has nothing more to show. The checks below are for the few that
            // are left.
            if (!std::isnormal(value) || shown(text) == seven) {
                continue;
            }
            // A normal single leaves its seven digits only when they read
            // back as a single written otherwise, and then names itself.
            ++changed;
            SCOPED_TRACE(shown(text));
            // Take 0x1.027e74p+93. Its seven digits are 1E+28, which reads as the single below it,
            // and that one is written 9.999999E+27. Seven digits would thus change when read and
            // written again, so the writer gives 1.0000001E+28, which reads back as the value
            // itself.
            const float seven_read = single_from_text(utf16_from_utf8(seven));
            char seven_again[32];
            std::snprintf(seven_again, sizeof seven_again, "%.7G", static_cast<double>(seven_read));
            EXPECT_STRNE(seven_again, seven);
            EXPECT_EQ(read, value);
            char nine[32];
            std::snprintf(nine, sizeof nine, "%.9G", static_cast<double>(value));
            // The same form: the exponent form where seven digits take it, and 8 or 9 digits.
            EXPECT_EQ(text.find(u'E') == std::u16string::npos,
                std::string_view(seven).find('E') == std::string_view::npos);
            const int digits = significant_digit_count(text);
            // Seven digits have failed to name the single, so there must be at least eight, and
            // nine are enough to name any single.
            EXPECT_GE(digits, 8);
            EXPECT_LE(digits, 9);
        }
    }
    // The singles just above 1E+28, either sign, are in the sample.
    EXPECT_GT(changed, 0);
}

// Texts that no conversion takes.
constexpr std::u16string_view not_numbers[] = {
    u"",
    u"abc",
    u"0x10",
    u"1 000",
    u"1,000",
    u"1,5",
    u"(5)",
    u" 5",
    u"5 ",
    u"\t5",
    u".",
    u"+",
    u"-",
    u"--5",
    u"+-5",
    u"5-",
    u"1.2.3",
    u"1e",
    u"1e+",
    u"e5",
    u"1E5.5",
    u"1E 5",
    u"inf",
    u"nan",
    u"infinity",
    u"Infinityx",
    u"NaN0",
    u"1d5",
    u"\uFF15",
};

TYPED_TEST(NumberFromTextTest, RefusesTextsThatAreNotNumbers)
{
    // The three conversions share one grammar, so each text must fail in all of them. The names of
    // infinity and NaN count only with their exact capitals and nothing after them, spaces are
    // refused on either side, and the last text is a full-width five, not an ASCII digit.
    for (const std::u16string_view text : not_numbers) {
        SCOPED_TRACE(shown(text));
        EXPECT_EQ(raised_by([&] { TestFixture::Convert::single(text); }).number(), errors::type_mismatch);
        EXPECT_EQ(raised_by([&] { TestFixture::Convert::int16(text); }).number(), errors::type_mismatch);
        EXPECT_EQ(raised_by([&] { TestFixture::Convert::int32(text); }).number(), errors::type_mismatch);
    }
    // NaN is a text the single conversion takes, but no integer stands for it, so here it is a
    // mismatch and not an overflow.
    EXPECT_EQ(raised_by([&] { TestFixture::Convert::int16(u"NaN"); }).number(), errors::type_mismatch);
    EXPECT_EQ(raised_by([&] { TestFixture::Convert::int32(u"NaN"); }).number(), errors::type_mismatch);
}

TYPED_TEST(NumberFromTextTest, SingleOverflowsBeyondTheLargestValue)
{
    // A finite text too large for a single raises an error and does not give infinity, which comes
    // only from the word itself. The 39-digit number is one more than the text that still reads as
    // FLT_MAX.
    for (const std::u16string_view text : {
             u"1E+39",
             u"3.5E+38",
             u"-3.5E+38",
             // Exactly halfway to 2^128: ties to even go to infinity.
             u"340282356779733661637539395458142568448",
             u"1E+400",
             u"1E+99999999999999999999",
         }) {
        SCOPED_TRACE(shown(text));
        EXPECT_EQ(raised_by([&] { TestFixture::Convert::single(text); }).number(), errors::overflow);
    }
}

TYPED_TEST(NumberFromTextTest, IntegerRoundsExactlyToNearestWithTiesToEven)
{
    // Rounding must look at all the digits: 2.5000000000000000001 is 2.5 once held in a double and
    // would tie to 2, yet the answer is 3. The exponent is applied before rounding, so 15E-1 is
    // 1.5 and gives 2. -32768.5 ties to the even -32768 and so stays in range.
    const struct {
        std::u16string_view text;
        int16_t value;
    } cases[] = {
        {u"0", 0},
        {u"-0", 0},
        {u"+7", 7},
        {u"2.5", 2},
        {u"3.5", 4},
        {u"-2.5", -2},
        {u"-3.5", -4},
        {u"0.5", 0},
        {u"1.5", 2},
        {u"0.49", 0},
        {u"0.05", 0},
        {u"-0.4", 0},
        {u"2.5000000000000000001", 3},
        {u"2.4999999999999999999", 2},
        {u"5E-1", 0},
        {u"15E-1", 2},
        {u"1.5E1", 15},
        {u"1e2", 100},
        {u".5", 0},
        {u"7.", 7},
        {u"12345678901234567890E-18", 12},
        {u"1E-400", 0},
        {u"1E-99999999999999999999", 0},
        {u"32767", 32767},
        {u"32767.4", 32767},
        {u"-32768", -32768},
        {u"-32768.5", -32768},
        {u"3.2767E+4", 32767},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(shown(c.text));
        EXPECT_EQ(TestFixture::Convert::int16(c.text), c.value);
        // All the expected values fit 16 bits, so both widths must agree on them.
        EXPECT_EQ(TestFixture::Convert::int32(c.text), c.value);
    }
}

TYPED_TEST(NumberFromTextTest, ThirtyTwoBitConversionTakesTheFullRange)
{
    EXPECT_EQ(TestFixture::Convert::int32(u"2147483647"), 2147483647);
    EXPECT_EQ(TestFixture::Convert::int32(u"-2147483648"), -2147483647 - 1);
    // The tie goes to the even -2147483648, so the text is in range although its value is below
    // the smallest integer.
    EXPECT_EQ(TestFixture::Convert::int32(u"-2147483648.5"), -2147483647 - 1);
    EXPECT_EQ(TestFixture::Convert::int32(u"2147483646.5"), 2147483646);
    EXPECT_EQ(TestFixture::Convert::int32(u"40000"), 40000);
    EXPECT_EQ(TestFixture::Convert::int32(u"0000000000000000000000000123"), 123);
    // The 1 stands at the 29th decimal place, and thirty powers of ten bring it to 10.
    EXPECT_EQ(TestFixture::Convert::int32(u"0.00000000000000000000000000001E+30"), 10);
}

TYPED_TEST(NumberFromTextTest, IntegerOverflowsOutsideTheTargetRangeAfterRounding)
{
    // The range is checked on the rounded value: 32767.5 ties to the even 32768, which is one too
    // many, and -32768.6 becomes -32769.
    for (const std::u16string_view text : {u"32767.5", u"32768", u"40000", u"-32769", u"-32768.6", u"1E+5"}) {
        SCOPED_TRACE(shown(text));
        EXPECT_EQ(raised_by([&] { TestFixture::Convert::int16(text); }).number(), errors::overflow);
    }
    // 4294967295 has all 32 bits set and must not come back as -1.
    for (const std::u16string_view text :
        {u"4294967295", u"2147483648", u"2147483647.5", u"-2147483649", u"-2147483648.6", u"99999999999", u"1E+10"}) {
        SCOPED_TRACE(shown(text));
        EXPECT_EQ(raised_by([&] { TestFixture::Convert::int32(text); }).number(), errors::overflow);
    }
    // Infinity is a number beyond any range, so it overflows, where NaN is a mismatch. An exponent
    // too long for 64 bits must overflow as a plain large one does.
    for (const std::u16string_view text :
        {u"1E+400", u"-1E+400", u"1E+99999999999999999999", u"Infinity", u"-Infinity"}) {
        SCOPED_TRACE(shown(text));
        EXPECT_EQ(raised_by([&] { TestFixture::Convert::int16(text); }).number(), errors::overflow);
        EXPECT_EQ(raised_by([&] { TestFixture::Convert::int32(text); }).number(), errors::overflow);
    }
}

} // namespace
} // namespace vellum::testing
