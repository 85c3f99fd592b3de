/*
 * Checks what VariantChangeType makes of a source VARIANT for a target type: the result code, the
 * type and value produced, and what happens to the destination on failure. The first tests run
 * tables of Source rows, which made turns into live Variants and number_in reads back as doubles.
 * Later ones set up VARIANTs by hand for references, arrays, currency, dates and decimals, and use
 * small COM objects to see how an object is converted through its default member or through
 * QueryInterface. Several go through Variant::change_type, which converts a value in place.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "tests/platform/counting_object.h"
#include "vellum/com/variant.h"
#include "vellum/conversions/text.h"
#include "vellum/platform_api/com.h"

namespace vellum::testing {
namespace {

using vellum::com::Variant;

// A conversion's source: its type and its number or text.
struct Source {
    // Selects the field that counts: text for VT_BSTR, number for the numeric types and VT_BOOL,
    // and neither for the types built by of_type.
    VARTYPE type;
    double number = 0;
    const char16_t* text = nullptr;
};

// Numbers travel as double, which holds every SHORT, LONG and ULONG exactly, so one field can
// serve all the numeric sources.
Source r8(double value) { return {VT_R8, value}; }
Source r4(double value) { return {VT_R4, value}; }
Source i2(double value) { return {VT_I2, value}; }
Source i4(double value) { return {VT_I4, value}; }
Source ui4(double value) { return {VT_UI4, value}; }
Source boolean(bool value) { return {VT_BOOL, value ? 1.0 : 0.0}; }
Source text(const char16_t* value) { return {VT_BSTR, 0, value}; }
// For VT_EMPTY, VT_NULL and VT_ERROR, where the type alone decides the outcome.
Source of_type(VARTYPE type) { return {type}; }

// Sets the type tag and then the one union member that belongs to it. A type added to the tables
// needs a case here, or its number never reaches the VARIANT.
Variant made(const Source& source)
{
    Variant value;
    VARIANT& raw = *value.put();
    raw.vt = source.type;
    switch (source.type) {
    case VT_R8:
        raw.dblVal = source.number;
        break;
    case VT_R4:
        // Narrowing happens here, so r4(0.1) is the single nearest to 0.1 and not the double.
        raw.fltVal = static_cast<float>(source.number);
        break;
    case VT_I2:
        raw.iVal = static_cast<SHORT>(source.number);
        break;
    case VT_I4:
        raw.lVal = static_cast<LONG>(source.number);
        break;
    case VT_UI4:
        raw.ulVal = static_cast<ULONG>(source.number);
        break;
    case VT_BOOL:
        // True is VARIANT_TRUE, which is -1 with all bits set. That is why the tables expect -1,
        // or 255 in a byte, from a true value.
        raw.boolVal = source.number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_BSTR:
        // A fresh BSTR is needed, since a VARIANT cannot hold a plain literal without the length
        // prefix and cannot free one.
        raw.bstrVal = SysAllocString(source.text);
        break;
    default:
        break;
    }
    return value;
}

// A label for failure messages only: std::to_string prints six decimals, so a source of -1.5e-7
// appears as -0.000000.
std::string described(const Source& source, VARTYPE target)
{
    return "from vt " + std::to_string(source.type) + " (" +
           (source.text != nullptr ? vellum::utf8_from_utf16(source.text) : std::to_string(source.number)) +
           ") to vt " + std::to_string(target);
}

// Widens the member that the type tag names, so results of different types can be compared with
// one expected double.
double number_in(const VARIANT& value)
{
    switch (value.vt) {
    case VT_I2:
        return value.iVal;
    case VT_I4:
        return value.lVal;
    case VT_UI1:
        return value.bVal;
    case VT_UI4:
        return value.ulVal;
    case VT_R4:
        return value.fltVal;
    case VT_R8:
        return value.dblVal;
    case VT_BOOL:
        return value.boolVal;
    default:
        // NaN equals nothing, itself included, so a result of a type not listed above fails the
        // comparison instead of passing by chance.
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// The failing rows leave expected at 0, and it is not looked at for them.
struct NumberCase {
    Source source;
    VARTYPE target;
    HRESULT result;
    double expected = 0;
};

// Runs each row through a fresh source and destination, so no row depends on what an earlier one
// left behind.
TEST(VariantChangeTypeTest, ConvertsToNumbersWithRoundingAndRangeChecks)
{
    // Rounding comes before the range check, and ties go to even. So 32767.5 becomes 32768 and
    // overflows a SHORT, while -32768.5 becomes -32768 and still fits. Among the texts, 1e400 is
    // beyond a double and overflows, but 1e-400 shrinks to 0 without an error. Commas need not
    // stand at thousands, so 1,5 is 15, though none may come first or after the point. &HFFFF
    // fills a SHORT as -1 but is 65535 in a LONG. Parentheses and a trailing minus together negate
    // once, whereas two minus signs are refused.
    const NumberCase cases[] = {
        {r8(2.5), VT_I2, S_OK, 2},
        {r8(3.5), VT_I2, S_OK, 4},
        {r8(-2.5), VT_I2, S_OK, -2},
        {r8(-3.5), VT_I2, S_OK, -4},
        {r8(2.4999999), VT_I2, S_OK, 2},
        {r8(2.5000001), VT_I2, S_OK, 3},
        {r8(32767.4), VT_I2, S_OK, 32767},
        {r8(32767.5), VT_I2, DISP_E_OVERFLOW},
        {r8(-32768.5), VT_I2, S_OK, -32768},
        {r8(-32768.6), VT_I2, DISP_E_OVERFLOW},
        {r8(2147483646.5), VT_I4, S_OK, 2147483646},
        {r8(2147483647.5), VT_I4, DISP_E_OVERFLOW},
        {r8(1e300), VT_I4, DISP_E_OVERFLOW},
        {r8(std::nan("")), VT_I4, DISP_E_OVERFLOW},
        {r4(0.5), VT_I4, S_OK, 0},
        {r4(1.5), VT_I4, S_OK, 2},
        {i4(70000), VT_I2, DISP_E_OVERFLOW},
        {i4(-32768), VT_I2, S_OK, -32768},
        {i2(255), VT_UI1, S_OK, 255},
        {i4(256), VT_UI1, DISP_E_OVERFLOW},
        {i4(-1), VT_UI1, DISP_E_OVERFLOW},
        // The same width with the other signedness is taken bit for bit.
        {ui4(4294967295.0), VT_I4, S_OK, -1},
        {i4(-1), VT_UI4, S_OK, 4294967295.0},
        {ui4(4294967295.0), VT_I2, DISP_E_OVERFLOW},
        {boolean(true), VT_I2, S_OK, -1},
        {boolean(false), VT_I4, S_OK, 0},
        {boolean(true), VT_R8, S_OK, -1},
        {boolean(true), VT_UI1, S_OK, 255},
        {i4(7), VT_R8, S_OK, 7},
        {r8(0.1), VT_R4, S_OK, static_cast<double>(0.1f)},
        {r8(FLT_MAX), VT_R4, S_OK, static_cast<double>(FLT_MAX)},
        {r8(1e39), VT_R4, DISP_E_OVERFLOW},
        // A single is already one: infinities stay as they are.
        {r4(HUGE_VAL), VT_R4, S_OK, HUGE_VAL},
        {r4(-HUGE_VAL), VT_R4, S_OK, -HUGE_VAL},
        {r4(-FLT_MAX), VT_R4, S_OK, static_cast<double>(-FLT_MAX)},
        {r4(HUGE_VAL), VT_R8, S_OK, HUGE_VAL},
        {text(u"42"), VT_I2, S_OK, 42},
        {text(u"  -7 "), VT_I4, S_OK, -7},
        {text(u"2.5"), VT_I2, S_OK, 2},
        {text(u"3.5"), VT_I2, S_OK, 4},
        {text(u"1e3"), VT_I4, S_OK, 1000},
        {text(u"+4"), VT_R8, S_OK, 4},
        {text(u"-.5"), VT_R8, S_OK, -0.5},
        {text(u"5."), VT_R8, S_OK, 5},
        {text(u"1.5E-3"), VT_R8, S_OK, 0.0015},
        {text(u"0.1"), VT_R4, S_OK, static_cast<double>(0.1f)},
        {text(u"1e-400"), VT_R8, S_OK, 0},
        {text(u"40000"), VT_I2, DISP_E_OVERFLOW},
        {text(u"1e400"), VT_R8, DISP_E_OVERFLOW},
        {text(u"3.5e38"), VT_R4, DISP_E_OVERFLOW},
        {text(u"abc"), VT_I4, DISP_E_TYPEMISMATCH},
        {text(u""), VT_I4, DISP_E_TYPEMISMATCH},
        {text(u"."), VT_R8, DISP_E_TYPEMISMATCH},
        {text(u"1e"), VT_R8, DISP_E_TYPEMISMATCH},
        // The standard parser's forms: grouping in the whole part, &H and
        // &O (their bits in the target's width), parentheses and a sign
        // after the number or apart from it.
        {text(u"1,5"), VT_R8, S_OK, 15},
        {text(u"1,000,000.5"), VT_R8, S_OK, 1000000.5},
        {text(u",5"), VT_R8, DISP_E_TYPEMISMATCH},
        {text(u"1.5,0"), VT_R8, DISP_E_TYPEMISMATCH},
        {text(u"&HFF"), VT_I4, S_OK, 255},
        {text(u"&hFFFF"), VT_I2, S_OK, -1},
        {text(u"&HFFFF"), VT_I4, S_OK, 65535},
        {text(u"&H10000"), VT_I2, DISP_E_OVERFLOW},
        {text(u"&O17"), VT_UI1, S_OK, 15},
        {text(u"&O8"), VT_I4, DISP_E_TYPEMISMATCH},
        {text(u"-&H10"), VT_I4, DISP_E_TYPEMISMATCH},
        {text(u"&H10000000000000000"), VT_R8, DISP_E_OVERFLOW},
        {text(u"(5)"), VT_I4, S_OK, -5},
        {text(u" ( 2.5 ) "), VT_R8, S_OK, -2.5},
        {text(u"(5)-"), VT_I4, S_OK, -5},
        {text(u"5-"), VT_I4, S_OK, -5},
        {text(u"2.5 -"), VT_R8, S_OK, -2.5},
        {text(u"5+"), VT_I4, S_OK, 5},
        {text(u"- 5"), VT_I4, S_OK, -5},
        {text(u"+ 2.5"), VT_R8, S_OK, 2.5},
        {text(u"-5-"), VT_I4, DISP_E_TYPEMISMATCH},
        {text(u"(5"), VT_I4, DISP_E_TYPEMISMATCH},
        {text(u"()"), VT_I4, DISP_E_TYPEMISMATCH},
        {text(u"0x10"), VT_I4, DISP_E_TYPEMISMATCH},
        {text(u"inf"), VT_R8, DISP_E_TYPEMISMATCH},
        {text(u"nan"), VT_R8, DISP_E_TYPEMISMATCH},
        {of_type(VT_EMPTY), VT_I4, S_OK, 0},
        {of_type(VT_NULL), VT_I4, DISP_E_TYPEMISMATCH},
        {of_type(VT_ERROR), VT_I4, DISP_E_TYPEMISMATCH},
    };
    for (const NumberCase& test : cases) {
        SCOPED_TRACE(described(test.source, test.target));
        Variant source = made(test.source);
        Variant result;
        // A wrong result code ends the whole test here, because the checks below would read a
        // union member that may not have been set.
        ASSERT_EQ(VariantChangeType(result.put(), source.get(), 0, test.target), test.result);
        if (test.result == S_OK) {
            EXPECT_EQ(result.type(), test.target);
            // Exact equality is meant. Where a value is narrowed, as with 0.1 to VT_R4, the row's
            // expected number has gone through the same narrowing.
            EXPECT_EQ(number_in(result.value()), test.expected);
        } else {
            EXPECT_EQ(result.type(), VT_EMPTY) << "a failed conversion leaves the destination alone";
        }
    }
}

// Has no result code, because every row must succeed.
struct TextCase {
    Source source;
    USHORT flags;
    const char16_t* expected;
};

TEST(VariantChangeTypeTest, WritesNumbersAndBooleansInTheInvariantForm)
{
    // A double is written with up to 15 significant digits and a single with up to 7, so 12345.678
    // as a single gives 12345.68. The exponent form starts where the whole part would need more
    // digits than that, at 1E+15 and 1E+07, and for small numbers below 0.0001; its exponent has
    // at least two digits. Negative zero loses its sign. A boolean is written as its number unless
    // one of the two flags asks for the word.
    const TextCase cases[] = {
        {i4(-42), 0, u"-42"},
        {i2(0), 0, u"0"},
        {ui4(4294967295.0), 0, u"4294967295"},
        {r8(2.5), 0, u"2.5"},
        {r8(0.1), 0, u"0.1"},
        {r8(-0.0), 0, u"0"},
        {r8(1.0 / 3.0), 0, u"0.333333333333333"},
        {r8(123456789012345.0), 0, u"123456789012345"},
        {r8(1e15), 0, u"1E+15"},
        {r8(1e20), 0, u"1E+20"},
        {r8(0.0001), 0, u"0.0001"},
        {r8(0.00001), 0, u"1E-05"},
        {r8(-1.5e-7), 0, u"-1.5E-07"},
        {r4(0.1), 0, u"0.1"},
        {r4(12345.678), 0, u"12345.68"},
        {r4(1234567), 0, u"1234567"},
        {r4(1e7), 0, u"1E+07"},
        {boolean(true), 0, u"-1"},
        {boolean(false), 0, u"0"},
        {boolean(true), VARIANT_ALPHABOOL, u"True"},
        {boolean(false), VARIANT_ALPHABOOL, u"False"},
        {boolean(true), VARIANT_LOCALBOOL, u"True"},
        {of_type(VT_EMPTY), 0, u""},
    };
    for (const TextCase& test : cases) {
        SCOPED_TRACE(described(test.source, VT_BSTR) + " flags " + std::to_string(test.flags));
        Variant source = made(test.source);
        Variant result;
        ASSERT_EQ(VariantChangeType(result.put(), source.get(), test.flags, VT_BSTR), S_OK);
        ASSERT_EQ(result.type(), VT_BSTR);
        // Both sides are converted to strings first, since comparing the two pointers would
        // compare addresses and not text.
        EXPECT_EQ(vellum::utf8_from_utf16(result.value().bstrVal), vellum::utf8_from_utf16(test.expected));
    }
}

TEST(VariantChangeTypeTest, ReadsBooleansFromWordsAndNumbers)
{
    // Words match in any letter case, and also between number signs. A number is true when it is
    // not zero, and it is not rounded to an integer first: 0.5 is true here, although as a VT_I4
    // it would become 0.
    const NumberCase cases[] = {
        {text(u"True"), VT_BOOL, S_OK, VARIANT_TRUE},
        {text(u"true"), VT_BOOL, S_OK, VARIANT_TRUE},
        {text(u"FALSE"), VT_BOOL, S_OK, VARIANT_FALSE},
        {text(u"#TRUE#"), VT_BOOL, S_OK, VARIANT_TRUE},
        // The words are the whole text; only numbers may have spaces about them.
        {text(u" FALSE "), VT_BOOL, DISP_E_TYPEMISMATCH},
        {text(u" 0 "), VT_BOOL, S_OK, VARIANT_FALSE},
        {text(u"0"), VT_BOOL, S_OK, VARIANT_FALSE},
        {text(u"-1"), VT_BOOL, S_OK, VARIANT_TRUE},
        {text(u"2.5"), VT_BOOL, S_OK, VARIANT_TRUE},
        {text(u"yes"), VT_BOOL, DISP_E_TYPEMISMATCH},
        {i4(0), VT_BOOL, S_OK, VARIANT_FALSE},
        {i4(5), VT_BOOL, S_OK, VARIANT_TRUE},
        {r8(0.5), VT_BOOL, S_OK, VARIANT_TRUE},
        {of_type(VT_EMPTY), VT_BOOL, S_OK, VARIANT_FALSE},
        {of_type(VT_NULL), VT_BOOL, DISP_E_TYPEMISMATCH},
    };
    for (const NumberCase& test : cases) {
        SCOPED_TRACE(described(test.source, test.target));
        Variant source = made(test.source);
        Variant result;
        ASSERT_EQ(VariantChangeType(result.put(), source.get(), 0, test.target), test.result);
        if (test.result == S_OK) {
            // Compares with VARIANT_TRUE itself, so a result of 1 would fail even though C++
            // counts it as true.
            EXPECT_EQ(result.value().boolVal, test.expected);
        }
    }
}

// Other sources are normalised to VARIANT_TRUE or VARIANT_FALSE, but when source and target are
// both VT_BOOL a value such as 5 must come through as 5.
TEST(VariantChangeTypeTest, ABooleanToABooleanKeepsItsValue)
{
    for (const VARIANT_BOOL given : {VARIANT_BOOL{5}, VARIANT_BOOL{1}, VARIANT_TRUE, VARIANT_FALSE}) {
        SCOPED_TRACE(given);
        // The reference needs an object to point at that outlives both conversions; given is
        // const, so a copy is used.
        VARIANT_BOOL held = given;
        VARIANT by_value;
        VariantInit(&by_value);
        by_value.vt = VT_BOOL;
        by_value.boolVal = given;
        VARIANT by_reference;
        VariantInit(&by_reference);
        by_reference.vt = VT_BYREF | VT_BOOL;
        by_reference.pboolVal = &held;
        // The direct value and the reference must agree, so a shortcut for equal types has to
        // cover both.
        for (const VARIANT* source : {&by_value, &by_reference}) {
            Variant result;
            ASSERT_EQ(VariantChangeType(result.put(), source, 0, VT_BOOL), S_OK);
            EXPECT_EQ(result.type(), VT_BOOL);
            EXPECT_EQ(result.value().boolVal, given);
        }
    }
}

// Goes from number to text and back, then checks the integers that would suffer if their text were
// read by way of a double.
TEST(VariantChangeTypeTest, TextOfANumberReadsBackAsTheSameNumber)
{
    for (const double number : {12.5, -0.001, 1e20, 123456.789, 1.0 / 3.0}) {
        SCOPED_TRACE(number);
        Variant value(number);
        ASSERT_EQ(value.change_type(VT_BSTR), S_OK);
        ASSERT_EQ(value.change_type(VT_R8), S_OK);
        // Text keeps 15 digits, so 1/3 comes back as 0.333333333333333 and not bit for bit. The
        // allowed error is relative to the number's size, which lets one bound suit both -0.001
        // and 1e20.
        EXPECT_NEAR(value.value().dblVal, number, std::fabs(number) * 1e-14);
    }
    // Beyond 2^53, where a double holds only every other integer or fewer.
    for (const uint64_t number :
        {uint64_t{27074374327991346}, uint64_t{18446744073709551615u}, uint64_t{9007199254740993}}) {
        SCOPED_TRACE(number);
        const std::string digits = std::to_string(number);
        // The added spaces check that the exact integer path skips blanks just as the general one
        // does.
        Variant value(vellum::utf16_from_utf8(" " + digits + " "));
        ASSERT_EQ(value.change_type(VT_UI8), S_OK);
        // 9007199254740993 is 2^53 + 1; a reader that went through double would return
        // 9007199254740992.
        EXPECT_EQ(value.value().ullVal, number);
    }
    // Covers the signed side: -(2^53 + 1), which a double cannot hold either, and both ends of the
    // 64-bit range.
    for (const int64_t number : {int64_t{-9007199254740993}, INT64_MIN, INT64_MAX}) {
        SCOPED_TRACE(number);
        Variant value(vellum::utf16_from_utf8(std::to_string(number)));
        ASSERT_EQ(value.change_type(VT_I8), S_OK);
        EXPECT_EQ(value.value().llVal, number);
    }
    // The first is 2^64, which overflows even an unsigned 64-bit integer, and the second is one
    // below INT64_MIN. Neither may wrap round into the range.
    for (const char16_t* beyond : {u"18446744073709551616", u"-9223372036854775809"}) {
        Variant value(beyond);
        EXPECT_EQ(value.change_type(VT_I8), DISP_E_OVERFLOW);
    }
    // An unsigned target refuses negative numbers, but a minus sign before zero does not make one.
    Variant negative_zero(u"-0");
    ASSERT_EQ(negative_zero.change_type(VT_UI1), S_OK);
    EXPECT_EQ(negative_zero.value().bVal, 0);
    Variant word(true);
    // The flag matters: it turns true into the word True, so the next step has to read the word
    // and not -1.
    ASSERT_EQ(word.change_type(VT_BSTR, VARIANT_ALPHABOOL), S_OK);
    ASSERT_EQ(word.change_type(VT_BOOL), S_OK);
    EXPECT_EQ(word.value().boolVal, VARIANT_TRUE);
}

TEST(VariantChangeTypeTest, ByReferenceSourcesAreDereferenced)
{
    double real = 2.5;
    VARIANT to_real;
    VariantInit(&to_real);
    // With VT_BYREF the VARIANT holds only a pointer, so the double stays on the stack and there
    // is nothing to clear.
    to_real.vt = VT_BYREF | VT_R8;
    to_real.pdblVal = &real;
    Variant result;
    ASSERT_EQ(VariantChangeType(result.put(), &to_real, 0, VT_I2), S_OK);
    EXPECT_EQ(result.value().iVal, 2);

    Variant inner(u"7");
    VARIANT to_variant;
    VariantInit(&to_variant);
    // Takes two steps: follow the pointer to the inner VARIANT, then convert what that holds, here
    // the text 7.
    to_variant.vt = VT_BYREF | VT_VARIANT;
    to_variant.pvarVal = inner.get();
    ASSERT_EQ(VariantChangeType(result.put(), &to_variant, 0, VT_I4), S_OK);
    EXPECT_EQ(result.value().lVal, 7);

    // Borrowed from inner, which goes on owning it, so it is not freed here.
    BSTR shared = inner.value().bstrVal;
    VARIANT to_text;
    VariantInit(&to_text);
    to_text.vt = VT_BYREF | VT_BSTR;
    to_text.pbstrVal = &shared;
    // Source and target are both text, yet the pointer may not just be handed over: two VARIANTs
    // owning one BSTR would end in freeing it twice.
    ASSERT_EQ(VariantChangeType(result.put(), &to_text, 0, VT_BSTR), S_OK);
    EXPECT_NE(result.value().bstrVal, shared) << "the destination owns a copy of the text";
    EXPECT_EQ(std::u16string_view(result.value().bstrVal), u"7");
}

// With one VARIANT as both source and destination, the old text must stay alive until the
// conversion has worked. Clearing it first would break the second half, where the failed value
// must still read twelve.
TEST(VariantChangeTypeTest, InPlaceConversionReplacesTheValueOnlyOnSuccess)
{
    Variant value(u"12");
    ASSERT_EQ(value.change_type(VT_I4), S_OK);
    EXPECT_EQ(value.type(), VT_I4);
    EXPECT_EQ(value.value().lVal, 12);

    Variant kept(u"twelve");
    EXPECT_EQ(kept.change_type(VT_I4), DISP_E_TYPEMISMATCH);
    ASSERT_EQ(kept.type(), VT_BSTR);
    EXPECT_EQ(std::u16string_view(kept.value().bstrVal), u"twelve");
}

// Separates two errors: DISP_E_BADVARTYPE is for a type the conversion does not deal in at all,
// DISP_E_TYPEMISMATCH for a known type whose value does not suit the target.
TEST(VariantChangeTypeTest, UnsupportedTypesAreBadVariantTypes)
{
    Variant number(1);
    Variant result;
    EXPECT_EQ(VariantChangeType(result.put(), number.get(), 0, VT_RECORD), DISP_E_BADVARTYPE);
    // A reference is accepted as a source but not as a target, because the result would have
    // nothing to point at.
    EXPECT_EQ(VariantChangeType(result.put(), number.get(), 0, VT_BYREF | VT_I4), DISP_E_BADVARTYPE);
    VARIANT odd;
    VariantInit(&odd);
    odd.vt = 15;
    EXPECT_EQ(VariantChangeType(result.put(), &odd, 0, VT_I4), DISP_E_BADVARTYPE);
}

TEST(VariantChangeTypeTest, AnArrayIsNoValueOfAnyOtherType)
{
    VARIANT array;
    VariantInit(&array);
    array.vt = VT_ARRAY | VT_I4;
    // The pointer is null, so the refusal has to come from the type tag alone, without looking
    // into the array.
    array.parray = nullptr;
    VARIANT reference;
    VariantInit(&reference);
    reference.vt = VT_BYREF | VT_VARIANT;
    reference.pvarVal = &array;
    Variant result;
    // Even VT_EMPTY is refused, although it would need nothing from the source.
    for (const VARTYPE type : {VT_EMPTY, VT_I4, VT_R8, VT_BSTR, VT_CY, VT_DISPATCH}) {
        EXPECT_EQ(VariantChangeType(result.put(), &array, 0, type), DISP_E_TYPEMISMATCH) << type;
        // Following the reference must lead to the same answer as the array itself; VT_VARIANT is
        // not the type that gets judged.
        EXPECT_EQ(VariantChangeType(result.put(), &reference, 0, type), DISP_E_TYPEMISMATCH) << type;
    }
}

// Currency, dates and decimals as VariantChangeType converts them: each to
// the others and to text, the roundings (ties to even) and the ranges.
TEST(VariantChangeTypeTest, ConvertsCurrencyDatesAndDecimals)
{
    // Takes ten-thousandths, so cy(25000) is 2.5.
    const auto cy = [](int64_t count) {
        Variant value;
        value.get()->cyVal.int64 = count;
        value.get()->vt = VT_CY;
        return value;
    };
    const auto date = [](double days) {
        Variant value;
        value.get()->date = days;
        value.get()->vt = VT_DATE;
        return value;
    };
    // The number is low / 10^scale, so dec(false, 2, 150) is 1.50.
    const auto dec = [](bool negative, BYTE scale, uint64_t low) {
        Variant value;
        value.get()->decVal.scale = scale;
        value.get()->decVal.sign = negative ? DECIMAL_NEG : 0;
        value.get()->decVal.Lo64 = low;
        // Must come last. A DECIMAL overlays the whole VARIANT, and its reserved first word is the
        // type tag, so any later write to the whole decVal would wipe out the type.
        value.get()->vt = VT_DECIMAL;
        return value;
    };
    // Each row owns its source, and text is the result written out as a string, whatever the
    // target type.
    struct Case {
        const char* what;
        Variant source;
        VARTYPE target;
        HRESULT result;
        std::u16string_view text = u"";
    };
    // The same amount can round differently by source: the DATE 0.00005 is a double slightly above
    // half a ten-thousandth and gives 0.0001, while the DECIMAL -0.00005 is an exact tie and goes
    // to 0. CY 32767.5 becomes 32768 and overflows VT_I2. A number of 2.25 as a date is two and a
    // quarter days after 30 December 1899, so 1 January 1900 at 06:00. The calendar's limits apply
    // when a date is written or made from a number, not when its number is read, so 1e10 passes to
    // VT_R8.
    Case cases[] = {
        {"CY 2.5 to I4", cy(25000), VT_I4, S_OK, u"2"},
        {"CY 3.5 to I2", cy(35000), VT_I2, S_OK, u"4"},
        {"CY -2.5 to I8", cy(-25000), VT_I8, S_OK, u"-2"},
        {"CY 3276.75 to I2", cy(32767500), VT_I2, S_OK, u"3277"},
        {"CY 32767.5 to I2", cy(327675000), VT_I2, DISP_E_OVERFLOW},
        {"CY to R8", cy(12345), VT_R8, S_OK, u"1.2345"},
        {"CY to DECIMAL", cy(-25000), VT_DECIMAL, S_OK, u"-2.5"},
        {"CY to DATE", cy(22500), VT_DATE, S_OK, u"01/01/1900 06:00:00"},
        {"CY to BOOL", cy(1), VT_BOOL, S_OK, u"-1"},
        {"largest CY to BSTR", cy(INT64_MAX), VT_BSTR, S_OK, u"922337203685477.5807"},
        {"DATE 2.5 to I4", date(2.5), VT_I4, S_OK, u"2"},
        {"DATE to R8", date(-1.25), VT_R8, S_OK, u"-1.25"},
        {"DATE to CY", date(0.00005), VT_CY, S_OK, u"0.0001"},
        {"DATE to BSTR", date(36526.75), VT_BSTR, S_OK, u"01/01/2000 18:00:00"},
        {"DATE beyond to BSTR", date(2958466), VT_BSTR, E_INVALIDARG},
        {"DATE beyond the calendar to R8", date(1e10), VT_R8, S_OK, u"10000000000"},
        {"DECIMAL 2.5 to UI1", dec(false, 1, 25), VT_UI1, S_OK, u"2"},
        {"DECIMAL -0.00005 to CY", dec(true, 5, 5), VT_CY, S_OK, u"0"},
        {"DECIMAL 0.00015 to CY", dec(false, 5, 15), VT_CY, S_OK, u"0.0002"},
        {"DECIMAL 1.50 to BSTR", dec(false, 2, 150), VT_BSTR, S_OK, u"1.5"},
        {"DECIMAL to R4", dec(false, 1, 15), VT_R4, S_OK, u"1.5"},
        {"DECIMAL to DATE", dec(false, 2, 225), VT_DATE, S_OK, u"01/01/1900 06:00:00"},
        {"DECIMAL of scale 29 to I4", dec(false, 29, 1), VT_I4, E_INVALIDARG},
        {"R8 to DATE beyond", Variant(2958466.0), VT_DATE, DISP_E_OVERFLOW},
        {"I4 to CY beyond", Variant(int32_t{2147483647}), VT_CY, S_OK, u"2147483647"},
        {"text to CY", Variant(u"(1,234.56789)"), VT_CY, S_OK, u"-1234.5679"},
        {"text to DECIMAL", Variant(u"-0.000"), VT_DECIMAL, S_OK, u"0"},
        {"text to DATE", Variant(u"December 31, 1999 11:59 PM"), VT_DATE, S_OK, u"12/31/1999 23:59:00"},
        {"number text to DATE", Variant(u"36525"), VT_DATE, DISP_E_TYPEMISMATCH},
        {"true to DECIMAL", Variant(true), VT_DECIMAL, S_OK, u"-1"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Variant result;
        ASSERT_EQ(VariantChangeType(result.put(), c.source.get(), 0, c.target), c.result);
        if (c.result != S_OK) {
            EXPECT_EQ(result.type(), VT_EMPTY);
            continue;
        }
        ASSERT_EQ(result.type(), c.target);
        // A second conversion, in place, lets one text column check every target type. The type
        // has to be checked before this line, since afterwards it is VT_BSTR.
        ASSERT_EQ(result.change_type(VT_BSTR), S_OK);
        EXPECT_EQ(std::u16string_view(result.value().bstrVal), c.text);
    }
}

TEST(VariantChangeTypeTest, ValueTypesHeldByReferenceAreReadAndCopiedWhole)
{
    DECIMAL held{};
    held.scale = 2;
    held.sign = DECIMAL_NEG;
    // Sets a bit above the low 64, so a copy that moved only Lo64 would be caught. The value is
    // -(2^64 + 5) / 100, the text expected below.
    held.Hi32 = 1;
    held.Lo64 = 5;
    VARIANT reference;
    VariantInit(&reference);
    reference.vt = VT_BYREF | VT_DECIMAL;
    reference.pdecVal = &held;
    Variant copy;
    ASSERT_EQ(VariantChangeType(copy.put(), &reference, 0, VT_DECIMAL), S_OK);
    ASSERT_EQ(copy.type(), VT_DECIMAL);
    EXPECT_EQ(copy.value().decVal.Hi32, 1u);
    EXPECT_EQ(copy.value().decVal.Lo64, 5u);
    EXPECT_EQ(copy.value().decVal.sign, DECIMAL_NEG);
    Variant text;
    ASSERT_EQ(VariantChangeType(text.put(), &reference, 0, VT_BSTR), S_OK);
    EXPECT_EQ(std::u16string_view(text.value().bstrVal), u"-184467440737095516.21");

    CY amount{};
    amount.int64 = -15000;
    // The same VARIANT is pointed at another value; type and pointer must change together, or the
    // CY would be read as a DECIMAL.
    reference.vt = VT_BYREF | VT_CY;
    reference.pcyVal = &amount;
    Variant whole;
    ASSERT_EQ(VariantChangeType(whole.put(), &reference, 0, VT_I4), S_OK);
    // -15000 is -1.5, a tie that goes to the even -2.
    EXPECT_EQ(whole.value().lVal, -2);
    Variant duplicate;
    // Copies the VARIANT that holds the DECIMAL itself, so the type word and the number sharing
    // its storage must both survive.
    ASSERT_EQ(VariantCopy(duplicate.put(), copy.get()), S_OK);
    EXPECT_EQ(duplicate.type(), VT_DECIMAL);
    EXPECT_EQ(duplicate.value().decVal.Lo64, 5u);
}

// An object with a default member (DISPID_VALUE) answering a get.
class ValueObject final : public IDispatch {
public:
    explicit ValueObject(Variant value) : value_(std::move(value)) {}
    // Lets a test check how often the value was fetched, and so that it was not fetched where it
    // should not be.
    int gets() const { return gets_; }

    // Offers only the two interfaces a conversion may ask for, and clears the out-pointer on
    // refusal as COM requires. It hands out this without counting.
    STDMETHOD(QueryInterface)(REFIID riid, void** object) override
    {
        if (riid != IID_IUnknown && riid != IID_IDispatch) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IDispatch*>(this);
        return S_OK;
    }
    // The counts are constants because the object lives on the stack and never deletes itself. It
    // must therefore outlive every Variant that refers to it, which the tests ensure by declaring
    // it first.
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
    STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHOD(Invoke)
    (DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        // Insists on exactly a property get of the default member without arguments; a request
        // that also set DISPATCH_METHOD would be refused. parameters is read without a check, so a
        // caller must pass one.
        if (member != DISPID_VALUE || flags != DISPATCH_PROPERTYGET || parameters->cArgs != 0) {
            return DISP_E_MEMBERNOTFOUND;
        }
        // Counts only the requests that were accepted, not the refused ones.
        ++gets_;
        return value_.copy_to(result);
    }

private:
    Variant value_;
    int gets_ = 0;
};

TEST(VariantChangeTypeTest, AnObjectConvertsThroughItsDefaultValue)
{
    // The default value is itself a text, so getting a number takes two steps: fetch the value,
    // then convert it by the usual rules.
    ValueObject radius(Variant(u"2.5"));
    Variant object(static_cast<IDispatch*>(&radius));
    Variant result;
    ASSERT_EQ(VariantChangeType(result.put(), object.get(), 0, VT_R4), S_OK);
    EXPECT_EQ(result.value().fltVal, 2.5f);
    ASSERT_EQ(VariantChangeType(result.put(), object.get(), 0, VT_CY), S_OK);
    EXPECT_EQ(result.value().cyVal.int64, 25000);
    // Two conversions so far and two gets: the value is fetched once for each and not kept between
    // them.
    EXPECT_EQ(radius.gets(), 2);
    // Kept as the object where an object is asked for; not read at all
    // under VARIANT_NOVALUEPROP.
    ASSERT_EQ(VariantChangeType(result.put(), object.get(), 0, VT_UNKNOWN), S_OK);
    EXPECT_EQ(VariantChangeType(result.put(), object.get(), VARIANT_NOVALUEPROP, VT_I4), DISP_E_TYPEMISMATCH);
    // Still 2, which shows that neither of the last two calls invoked the object.
    EXPECT_EQ(radius.gets(), 2);

    // A value that does not convert, and objects in a ring, each the
    // other's value, which end as a type mismatch rather than recursing.
    ValueObject word(Variant(u"wide"));
    Variant wide(static_cast<IDispatch*>(&word));
    EXPECT_EQ(VariantChangeType(result.put(), wide.get(), 0, VT_I4), DISP_E_TYPEMISMATCH);
    ValueObject inner(Variant(int32_t{7}));
    // outer's value is another object, inner, so the conversion has to repeat the fetch until it
    // arrives at the plain 7.
    ValueObject outer(Variant(static_cast<IDispatch*>(&inner)));
    Variant nested(static_cast<IDispatch*>(&outer));
    ASSERT_EQ(VariantChangeType(result.put(), nested.get(), 0, VT_BSTR), S_OK);
    EXPECT_EQ(std::u16string_view(result.value().bstrVal), u"7");
}

// Follows the reference count through a conversion between the two object types, where the
// destination gains a reference of its own.
TEST(VariantChangeTypeTest, ObjectsConvertBetweenEachOtherThroughQueryInterface)
{
    CountingObject object;
    {
        // Holds one reference beside the object's initial one. The inner scope makes this and the
        // other Variants let go before the last check.
        Variant dispatch(static_cast<IDispatch*>(&object));
        Variant unknown;
        ASSERT_EQ(VariantChangeType(unknown.put(), dispatch.get(), 0, VT_UNKNOWN), S_OK);
        EXPECT_EQ(unknown.type(), VT_UNKNOWN);
        EXPECT_EQ(unknown.value().punkVal, static_cast<IUnknown*>(&object));
        // One initial reference, one in dispatch and one in unknown. A higher count would mean
        // that the interface query leaked a reference.
        EXPECT_EQ(object.references(), 3u);
        Variant number;
        EXPECT_EQ(VariantChangeType(number.put(), dispatch.get(), 0, VT_I4), DISP_E_TYPEMISMATCH);
        // Holds no object at this point, and an empty value is not turned into a null object
        // pointer but refused.
        EXPECT_EQ(VariantChangeType(number.put(), number.get(), 0, VT_DISPATCH), DISP_E_TYPEMISMATCH);
    }
    // Back to the initial reference, so the failed conversions left none behind either.
    EXPECT_EQ(object.references(), 1u);
}

} // namespace
} // namespace vellum::testing
