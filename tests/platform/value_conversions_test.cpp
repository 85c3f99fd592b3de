// Currency, dates and decimals: the helpers hosts call for them, which
// convert as VariantChangeType does, and the calendar form of a date.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "vellum/com/bstr.h"
#include "vellum/conversions/text.h"
#include "vellum/platform_api/com.h"

namespace vellum::testing {
namespace {

using vellum::com::BStr;

// A CY is a 64-bit count of ten-thousandths, so currency(25000) is 2.5 and the tables below can
// state exact integers.
CY currency(int64_t count)
{
    CY value{};
    value.int64 = count;
    return value;
}

// The value is (high * 2^64 + low) / 10^scale with the sign kept apart, so decimal(true, 2, 0,
// 125) is -1.25.
DECIMAL decimal(bool negative, BYTE scale, ULONG high, ULONGLONG low)
{
    DECIMAL value{};
    value.sign = negative ? DECIMAL_NEG : 0;
    value.scale = scale;
    value.Hi32 = high;
    value.Lo64 = low;
    return value;
}

// Takes the length from the BSTR's prefix rather than from a terminator, so characters after an
// embedded zero would show up in a comparison too.
std::string text_of(BSTR text) { return vellum::utf8_from_utf16(std::u16string_view(text, SysStringLen(text))); }

TEST(ValueConversionsTest, CurrencyIsRoundedToFourDecimalsTiesToEven)
{
    // count is compared only when result is S_OK; in the failing rows its 0 is a filler.
    struct Case {
        double number;
        HRESULT result;
        int64_t count;
    };
    // Halves exactly representable as doubles, and the exact value of the
    // others: 0.00005 lies a little above its half.
    const Case cases[] = {{2.5, S_OK, 25000}, {0.00015625, S_OK, 2}, {0.00016875, S_OK, 2}, {-0.00013125, S_OK, -1},
        {0.00005, S_OK, 1}, {922337203685477.5, S_OK, 9223372036854775000}, {922337203685477.625, DISP_E_OVERFLOW, 0},
        {-922337203685477.625, DISP_E_OVERFLOW, 0}, {NAN, DISP_E_OVERFLOW, 0}, {INFINITY, DISP_E_OVERFLOW, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // 77 is no expected count in the table, so an output that was left alone can be told from
        // one that was written.
        CY value = currency(77);
        ASSERT_EQ(VarCyFromR8(c.number, &value), c.result);
        EXPECT_EQ(value.int64, c.result == S_OK ? c.count : 77) << "a failure writes nothing";
    }
}

TEST(ValueConversionsTest, CurrencyTextsReadExactlyAndWriteWithoutTrailingZeros)
{
    struct Case {
        std::u16string_view text;
        HRESULT result;
        int64_t count;
    };
    // Text is decimal, so its ties are exact: 1.23455 is 12345.5 ten-thousandths and 1.23465 is
    // 12346.5, and both go to the even 12346. The two limits are INT64_MAX and INT64_MIN
    // ten-thousandths, and one step above the upper one overflows. Parentheses negate, commas
    // group, and &HFF is the whole number 255.
    const Case cases[] = {{u"1.23455", S_OK, 12346}, {u"1.23465", S_OK, 12346}, {u"-0.00005", S_OK, 0},
        {u"922337203685477.5807", S_OK, INT64_MAX}, {u"-922337203685477.5808", S_OK, INT64_MIN},
        {u"922337203685477.5808", DISP_E_OVERFLOW, 0}, {u"(1,000.25)", S_OK, -10002500}, {u"&HFF", S_OK, 2550000},
        {u"2.5e3", S_OK, 25000000}, {u"1.2.3", DISP_E_TYPEMISMATCH, 0}, {u"", DISP_E_TYPEMISMATCH, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(vellum::utf8_from_utf16(c.text));
        CY value = currency(77);
        // The view is copied into a string because the function needs a terminated text; the
        // temporary lives until the call has returned.
        ASSERT_EQ(VarCyFromStr(std::u16string(c.text).c_str(), LOCALE_INVARIANT, 0, &value), c.result);
        EXPECT_EQ(value.int64, c.result == S_OK ? c.count : 77);
    }
    // The smallest count has no positive counterpart in 64 bits, so writing it fails if the code
    // simply negates the number first. The other rows check the leading "0." and that no bare
    // decimal point is left behind.
    const std::pair<int64_t, const char*> texts[] = {{25000, "2.5"}, {INT64_MIN, "-922337203685477.5808"},
        {1, "0.0001"}, {-10000, "-1"}, {0, "0"}};
    for (const auto& [count, expected] : texts) {
        BSTR text = nullptr;
        ASSERT_EQ(VarBstrFromCy(currency(count), LOCALE_INVARIANT, 0, &text), S_OK);
        EXPECT_EQ(text_of(text), expected);
        SysFreeString(text);
    }
    double real = 0;
    ASSERT_EQ(VarR8FromCy(currency(-25000), &real), S_OK);
    EXPECT_EQ(real, -2.5);
    LONG whole = 0;
    ASSERT_EQ(VarI4FromCy(currency(-25000), &whole), S_OK);
    EXPECT_EQ(whole, -2) << "ties to even";
    // This count is 2147483647.5; the tie goes to the even 2147483648, one past the largest LONG.
    // The range therefore has to be checked after rounding, not before.
    EXPECT_EQ(VarI4FromCy(currency(21474836475000), &whole), DISP_E_OVERFLOW);
}

TEST(ValueConversionsTest, DecimalsKeepTwentyNineDigitsAndRoundBeyondThem)
{
    struct Case {
        std::u16string_view text;
        HRESULT result;
        DECIMAL value;
    };
    constexpr ULONGLONG all = UINT64_MAX;
    // The first row is 2^96 - 1, the largest integer a DECIMAL holds, and the next is one more.
    // The 30-digit row cannot keep 28 decimals, since rounding there would reach 2^96, so it drops
    // to scale 27 and 7922816251426433759354395034. At the small end, 1.5 and 2.5 units of the
    // 28th decimal both become 2. Trailing zeros are dropped, so 1.2500 is 125 at scale 2, and a
    // value that vanishes becomes a zero of scale 0.
    const Case cases[] = {{u"79228162514264337593543950335", S_OK, decimal(false, 0, 0xFFFFFFFF, all)},
        {u"79228162514264337593543950336", DISP_E_OVERFLOW, {}},
        {u"-7.9228162514264337593543950335", S_OK, decimal(true, 28, 0xFFFFFFFF, all)},
        // Beyond 96 bits the last digits go, rounded: ...3950335 / 10, ties to even.
        {u"7.92281625142643375935439503355", S_OK, decimal(false, 27, 0x19999999, 0x9999999999999999 + 1)},
        {u"0.00000000000000000000000000015", S_OK, decimal(false, 28, 0, 2)},
        {u"0.00000000000000000000000000025", S_OK, decimal(false, 28, 0, 2)},
        {u"1.2500", S_OK, decimal(false, 2, 0, 125)}, {u"1e-50", S_OK, decimal(false, 0, 0, 0)},
        {u"12e3", S_OK, decimal(false, 0, 0, 12000)}, {u"- 5", S_OK, decimal(true, 0, 0, 5)},
        {u"five", DISP_E_TYPEMISMATCH, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(vellum::utf8_from_utf16(c.text));
        DECIMAL value = decimal(false, 0, 0, 77);
        ASSERT_EQ(VarDecFromStr(std::u16string(c.text).c_str(), LOCALE_INVARIANT, 0, &value), c.result);
        // On failure the expected value is the one put in beforehand, so the four checks below
        // also prove that nothing was written.
        const DECIMAL expected = c.result == S_OK ? c.value : decimal(false, 0, 0, 77);
        // Field by field, because equal numbers can differ in form: 1.25 is 125 at scale 2 but
        // also 1250 at scale 3, and the scale is part of what is tested.
        EXPECT_EQ(value.sign, expected.sign);
        EXPECT_EQ(value.scale, expected.scale);
        EXPECT_EQ(value.Hi32, expected.Hi32);
        EXPECT_EQ(value.Lo64, expected.Lo64);
    }
}

TEST(ValueConversionsTest, DecimalsOfDoublesHaveFifteenSignificantDigits)
{
    struct Case {
        double number;
        const char* text;
    };
    // 123456789012345.6 has sixteen digits and is rounded to fifteen, and 2^63 keeps
    // 922337203685478 followed by zeros. 1e-30 lies below the 28th decimal and ends as zero, not
    // as an error.
    const Case cases[] = {{0.1, "0.1"}, {1.0 / 3, "0.333333333333333"}, {123456789012345.6, "123456789012346"},
        {9223372036854775808.0, "9223372036854780000"}, {-2.5, "-2.5"}, {1e-30, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        DECIMAL value{};
        ASSERT_EQ(VarDecFromR8(c.number, &value), S_OK);
        BSTR text = nullptr;
        ASSERT_EQ(VarBstrFromDec(&value, LOCALE_INVARIANT, 0, &text), S_OK);
        EXPECT_EQ(text_of(text), c.text);
        SysFreeString(text);
    }
    DECIMAL value{};
    // 1e30 is above the limit of about 7.9e28. Too large and not a number give the same result
    // code.
    EXPECT_EQ(VarDecFromR8(1e30, &value), DISP_E_OVERFLOW);
    EXPECT_EQ(VarDecFromR8(NAN, &value), DISP_E_OVERFLOW);

    const DECIMAL largest = decimal(true, 0, 0xFFFFFFFF, UINT64_MAX);
    double real = 0;
    ASSERT_EQ(VarR8FromDec(&largest, &real), S_OK);
    EXPECT_EQ(real, -79228162514264337593543950335.0);
    LONGLONG whole = 0;
    // 25 at scale 1 is 2.5, which goes to the even 2.
    const DECIMAL half = decimal(false, 1, 0, 25);
    ASSERT_EQ(VarI8FromDec(&half, &whole), S_OK);
    EXPECT_EQ(whole, 2);
    EXPECT_EQ(VarI8FromDec(&largest, &whole), DISP_E_OVERFLOW);
    ASSERT_EQ(VarDecFromI8(INT64_MIN, &value), S_OK);
    EXPECT_EQ(value.sign, DECIMAL_NEG);
    // The magnitude 2^63 does not fit a signed 64-bit integer but does fit the unsigned Lo64, with
    // the minus held in sign.
    EXPECT_EQ(value.Lo64, uint64_t{1} << 63);
    // Currency keeps its four decimals.
    ASSERT_EQ(VarDecFromCy(currency(-25000), &value), S_OK);
    EXPECT_EQ(value.scale, 4);
    EXPECT_EQ(value.Lo64, 25000u);
    CY back{};
    // 4 * 2^64 + 18446744073709551611 is 92233720368547758075. In ten-thousandths that is
    // INT64_MAX and a half, so the tie to even steps out of the range.
    const DECIMAL beyond = decimal(false, 5, 4, 18446744073709551611ULL); // 922337203685477.58075
    EXPECT_EQ(VarCyFromDec(&beyond, &back), DISP_E_OVERFLOW);
    const DECIMAL invalid = decimal(false, 29, 0, 1);
    EXPECT_EQ(VarR8FromDec(&invalid, &real), E_INVALIDARG) << "no DECIMAL has a scale beyond 28";
    EXPECT_EQ(VarR8FromDec(nullptr, &real), E_INVALIDARG);
}

TEST(ValueConversionsTest, DateTextsReadAndWriteUnderTheInvariantLocale)
{
    struct Case {
        std::u16string_view text;
        HRESULT result;
        double date;
    };
    // Day 0 is 30 December 1899, which makes 31 December 1999 day 36525. The two-digit years 99
    // and 29 are read as 1999 and 2029. Before day 0 the time still counts away from zero: 29
    // December 1899 at 06:00 is -1 with 0.25 added to its size, -1.25. 1900 was no leap year, so
    // its 29 February is refused, and so are a date without a year and a plain number.
    const Case cases[] = {{u"12/31/1999", S_OK, 36525}, {u"1999-12-31", S_OK, 36525}, {u"12-31-99", S_OK, 36525},
        {u"1/1/29", S_OK, 47119}, {u"31 December 1999", S_OK, 36525}, {u"dec 31, 1999", S_OK, 36525},
        {u" 12/31/1999 06:00 ", S_OK, 36525.25}, {u"6:00 PM", S_OK, 0.75}, {u"12:00 am", S_OK, 0},
        {u"12/29/1899 06:00", S_OK, -1.25}, {u"1/1/100", S_OK, -657434}, {u"12/31/9999", S_OK, 2958465},
        {u"2/29/2000", S_OK, 36585}, {u"2/29/1900", DISP_E_TYPEMISMATCH, 0}, {u"13/1/2000", DISP_E_TYPEMISMATCH, 0},
        {u"24:00", DISP_E_TYPEMISMATCH, 0}, {u"13:00 PM", DISP_E_TYPEMISMATCH, 0}, {u"1.5", DISP_E_TYPEMISMATCH, 0},
        {u"12/31", DISP_E_TYPEMISMATCH, 0}, {u"", DISP_E_TYPEMISMATCH, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(vellum::utf8_from_utf16(c.text));
        DATE date = 77;
        ASSERT_EQ(VarDateFromStr(std::u16string(c.text).c_str(), LOCALE_INVARIANT, 0, &date), c.result);
        EXPECT_DOUBLE_EQ(date, c.result == S_OK ? c.date : 77);
    }
    struct Written {
        double date;
        HRESULT result;
        const char* text;
    };
    // Day 0 is written as a time alone and midnight as a date alone. Rounding to the second can
    // carry into the next day: 45000.999994212965 is half a second before midnight on 15 March
    // 2023 and comes out as 00:00:00 on the 16th.
    const Written written[] = {{0, S_OK, "00:00:00"}, {36525, S_OK, "12/31/1999"}, {-1.25, S_OK, "12/29/1899 06:00:00"},
        {-0.5, S_OK, "12:00:00"}, {45000.999994212965, S_OK, "03/16/2023 00:00:00"},
        {0.9999999999929295, S_OK, "12/31/1899 00:00:00"}, {2958465.999988426, S_OK, "12/31/9999 23:59:59"},
        {2958466, E_INVALIDARG, ""}, {-657435, E_INVALIDARG, ""}, {NAN, E_INVALIDARG, ""}};
    for (const Written& w : written) {
        SCOPED_TRACE(w.date);
        BSTR text = nullptr;
        ASSERT_EQ(VarBstrFromDate(w.date, LOCALE_INVARIANT, 0, &text), w.result);
        // text stays null when the call fails, and the rows that fail expect an empty string.
        // SysFreeString accepts null, so one path serves both outcomes.
        EXPECT_EQ(text == nullptr ? "" : text_of(text), w.text);
        SysFreeString(text);
    }
    DATE date = 0;
    EXPECT_EQ(VarDateFromR8(2958465.5, &date), S_OK);
    EXPECT_EQ(VarDateFromR8(2958466, &date), DISP_E_OVERFLOW);
    // -657434.5 is noon on 1 January 100, although as a number it is below that day's -657434. A
    // plain comparison with the first day would refuse it wrongly.
    EXPECT_EQ(VarDateFromR8(-657434.5, &date), S_OK) << "the first day's time counts away from zero";
    EXPECT_EQ(VarDateFromR8(-657435, &date), DISP_E_OVERFLOW);
}

TEST(ValueConversionsTest, SystemTimesAndDatesRoundTrip)
{
    struct Case {
        SYSTEMTIME time;
        double date;
    };
    // Day of the week: 0 Sunday; 30 December 1899 was a Saturday.
    const Case cases[] = {{{1899, 12, 6, 30, 0, 0, 0, 0}, 0}, {{1900, 1, 1, 1, 6, 0, 0, 0}, 2.25},
        {{1899, 12, 5, 29, 6, 0, 0, 0}, -1.25}, {{2000, 2, 2, 29, 23, 59, 59, 0}, 36585 + 86399 / 86400.0},
        {{100, 1, 5, 1, 0, 0, 0, 0}, -657434}, {{9999, 12, 5, 31, 12, 0, 0, 0}, 2958465.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        SYSTEMTIME given = c.time;
        double date = 0;
        ASSERT_EQ(SystemTimeToVariantTime(&given, &date), TRUE);
        // The tolerance of 1e-9 days is under a tenth of a millisecond, enough for the rounding of
        // the fraction but far less than a second.
        EXPECT_NEAR(date, c.date, 1e-9);
        SYSTEMTIME back{};
        // Starts from the table's date, not from the one just computed, so an error in one
        // direction cannot cancel out in the other.
        ASSERT_EQ(VariantTimeToSystemTime(c.date, &back), TRUE);
        EXPECT_EQ(back.wYear, c.time.wYear);
        EXPECT_EQ(back.wMonth, c.time.wMonth);
        EXPECT_EQ(back.wDay, c.time.wDay);
        EXPECT_EQ(back.wDayOfWeek, c.time.wDayOfWeek);
        EXPECT_EQ(back.wHour, c.time.wHour);
        EXPECT_EQ(back.wMinute, c.time.wMinute);
        EXPECT_EQ(back.wSecond, c.time.wSecond);
        EXPECT_EQ(back.wMilliseconds, 0);
    }
    // One field is out of range in each: a year before 100, 29 February in a common year, month
    // 13, hour 24 and minute 60. None may be carried over into the next unit.
    for (SYSTEMTIME invalid : {SYSTEMTIME{99, 12, 0, 31, 0, 0, 0, 0}, SYSTEMTIME{2001, 2, 0, 29, 0, 0, 0, 0},
             SYSTEMTIME{2000, 13, 0, 1, 0, 0, 0, 0}, SYSTEMTIME{2000, 1, 0, 1, 24, 0, 0, 0},
             SYSTEMTIME{2000, 1, 0, 1, 0, 60, 0, 0}}) {
        double date = 77;
        EXPECT_EQ(SystemTimeToVariantTime(&invalid, &date), FALSE);
        EXPECT_EQ(date, 77);
    }
    SYSTEMTIME time{};
    EXPECT_EQ(VariantTimeToSystemTime(2958466, &time), FALSE);
    EXPECT_EQ(VariantTimeToSystemTime(NAN, &time), FALSE);
    // Half a second up rounds to the next second.
    ASSERT_EQ(VariantTimeToSystemTime(0.5 + 0.5 / 86400, &time), TRUE);
    EXPECT_EQ(time.wSecond, 1);
}

} // namespace
} // namespace vellum::testing
