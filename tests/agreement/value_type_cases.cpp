/*
 * Supplies source values for comparing conversions of currency, dates, decimals and texts, and
 * runs the conversions that start from objects and arrays. The first two functions only build
 * lists, in a fixed order, for a caller to convert. The third writes its lines itself through
 * change_type, with CountedObjects that live on the stack and keep their counts from one line to
 * the next, so there the order of the conversions is part of the result.
 */
#include "tests/agreement/value_type_cases.h"

#include <cstdint>
#include <limits>

namespace vellum::agreement {

std::vector<Value> value_type_values()
{
    // A currency counts ten-thousandths, so one whole unit is 10000 and 5000 is a half.
    constexpr int64_t cy_unit = 10000;
    std::vector<Value> values;
    // 5000, 15000 and 25000 are 0.5, 1.5 and 2.5, which tell rounding to even (0, 2, 2) from
    // rounding away from zero (1, 2, 3). The sums with 5000 lie a half beyond an integer type's
    // limit: 127.5 for I1, 255.5 for UI1, -32768.5 and 32767.5 for I2, and so on up to UI4.
    const int64_t counts[] = {INT64_MIN, INT64_MIN + 1, -cy_unit * 32768 - 5000, -25000, -15000, -5000, -1, int64_t{0},
        int64_t{1}, int64_t{5000}, int64_t{15000}, int64_t{25000}, int64_t{12345}, cy_unit * 127 + 5000,
        cy_unit * 255 + 5000, cy_unit * 32767 + 5000, cy_unit * 65535 + 5000, cy_unit * 2147483647 + 5000,
        cy_unit * 4294967295 + 5000, INT64_MAX - 1, INT64_MAX};
    for (const int64_t count : counts) {
        values.push_back(currency(count));
    }
    // Days: each rounding half, the first and last day, a moment past the
    // last, and the day before the first.
    const double infinity = std::numeric_limits<double>::infinity();
    // A date counts days from 30 December 1899, and its fraction is the time of day even when
    // negative: -1.25 is 06:00 on 29 December. The fraction 0.000005787 is half a second, so the
    // two values near 45000 test rounding to the second just after and just before midnight.
    for (const double days : {0.0, -0.0, 0.5, 1.5, 2.5, -0.5, -1.0, -1.25, 2.25, 36526.75, 45000.0000057870370,
             45000.999994212963, -657434.0, -657434.5, -657435.0, 2958465.0, 2958465.9999884259, 2958466.0, 2958466.5,
             32767.5, 1e10, -1e10, infinity, std::numeric_limits<double>::quiet_NaN()}) {
        values.push_back(real(VT_DATE, days));
    }
    // Doubles and integers at the date range's edges and on the halves of
    // currency's rounding.
    for (const double number : {-657434.5, -657434.99999, -657435.0, 2958465.99999, 2958466.0, 0.00005, 0.00015,
             0.00025, 1.23455, -1.23465, 922337203685477.5, 922337203685477.6, -922337203685477.6}) {
        // The largest currency is 922337203685477.5807. Doubles of that size are 0.125 apart, so
        // .5 is the last one within range and .6 is stored as .625, already beyond it.
        values.push_back(real(VT_R8, number));
    }
    for (const int64_t number : {-657434, -657435, 2958465, 2958466}) {
        values.push_back(whole(VT_I4, number));
    }
    // The largest decimal, 2^96 - 1, is 0xFFFFFFFF:0xFFFFFFFFFFFFFFFF; (5, 4, 2^64 - 5) is
    // 922337203685477.58075, a half beyond the largest currency.
    constexpr uint64_t all = UINT64_MAX;
    // Zero comes with both signs, since a decimal can hold a negative zero. 1275 with scale 1 is
    // 127.5, a half beyond I1. INT64_MAX with scale 4 is exactly the largest currency. Scale 29 is
    // one more than the 28 a DECIMAL allows.
    const Value decimals[] = {decimal(false, 0, 0, 0), decimal(true, 0, 0, 0), decimal(false, 0, 0, 1),
        decimal(true, 0, 0, 1), decimal(false, 1, 0, 5), decimal(false, 1, 0, 15), decimal(false, 1, 0, 25),
        decimal(true, 1, 0, 25), decimal(false, 2, 0, 150), decimal(false, 5, 0, 5), decimal(false, 5, 0, 15),
        decimal(true, 5, 0, 25), decimal(false, 28, 0, 1), decimal(false, 28, 0xFFFFFFFF, all),
        decimal(false, 0, 0xFFFFFFFF, all), decimal(true, 0, 0xFFFFFFFF, all), decimal(false, 0, 0, 1275),
        decimal(false, 1, 0, 1275), decimal(false, 1, 0, 327675), decimal(false, 0, 0, 9223372036854775807ULL),
        decimal(false, 0, 0, 9223372036854775808ULL), decimal(true, 0, 0, 9223372036854775808ULL),
        decimal(false, 0, 0, all), decimal(false, 0, 1, 0), decimal(false, 5, 4, 18446744073709551611ULL),
        decimal(false, 4, 0, 9223372036854775807ULL), decimal(false, 4, 1, 0), decimal(false, 3, 0, 16777217),
        decimal(false, 20, 0, 100000000000000000ULL), decimal(false, 29, 0, 1), decimal(false, 0, 0, 123456789)};
    values.insert(values.end(), std::begin(decimals), std::end(decimals));
    return values;
}

std::vector<Value> value_type_texts()
{
    // Limits come in pairs, the last text within range and the first beyond it: currency ends at
    // .5807 above zero but at .5808 below, and the decimals at 2^96 - 1. Of the leap days,
    // 2/29/2000 exists and 2/29/1900 does not. &H7FFF and &H8000 lie on either side of the largest
    // signed 16-bit number.
    return {text(OLESTR("922337203685477.5807")), text(OLESTR("922337203685477.5808")),
        text(OLESTR("-922337203685477.5808")), text(OLESTR("-922337203685477.5809")), text(OLESTR("0.00005")),
        text(OLESTR("0.00015")), text(OLESTR("0.00025")), text(OLESTR("1.23455")), text(OLESTR("-1.23465")),
        text(OLESTR("79228162514264337593543950335")), text(OLESTR("79228162514264337593543950336")),
        text(OLESTR("-79228162514264337593543950335")), text(OLESTR("7922816251426433759354395033.5")),
        text(OLESTR("0.0000000000000000000000000001")), text(OLESTR("0.00000000000000000000000000005")),
        text(OLESTR("0.00000000000000000000000000015")), text(OLESTR("1.00")),
        text(OLESTR("1.2345678901234567890123456789")), text(OLESTR("2.5E-3")), text(OLESTR("12/31/1999")),
        text(OLESTR("1999-12-31")), text(OLESTR("12/31/1999 23:59:59")), text(OLESTR("1999-12-31 06:30")),
        text(OLESTR("23:59")), text(OLESTR("23:59:59")), text(OLESTR("11:59 PM")), text(OLESTR("12:00 AM")),
        text(OLESTR("6:00:01 am")), text(OLESTR("31 December 1999")), text(OLESTR("December 31, 1999")),
        text(OLESTR("Dec 31 1999")), text(OLESTR("2/29/2000")), text(OLESTR("2/29/1900")), text(OLESTR("2/30/2000")),
        text(OLESTR("1/1/100")), text(OLESTR("12/31/9999")), text(OLESTR("12/30/1899")), text(OLESTR("25:00")),
        text(OLESTR("12:60")), text(OLESTR("1,000,000")), text(OLESTR("12,34,5")), text(OLESTR(",5")),
        text(OLESTR("1,000.5")), text(OLESTR("1.5,0")), text(OLESTR("1,,0")), text(OLESTR("1,")), text(OLESTR("&HFF")),
        text(OLESTR("&hff")), text(OLESTR("&o17")), text(OLESTR("&H")), text(OLESTR("&H7FFF")), text(OLESTR("&H8000")),
        text(OLESTR("&HFFFFFFFF")), text(OLESTR("&H80000000")), text(OLESTR("&H100000000")),
        text(OLESTR("&HFFFFFFFFFFFFFFFF")), text(OLESTR("&O777")), text(OLESTR("&O8")), text(OLESTR("&HG")),
        text(OLESTR(" &H10 ")), text(OLESTR("-&H10")), text(OLESTR("&H1.5")), text(OLESTR("&")), text(OLESTR("( 5 )")),
        text(OLESTR("(-5)")), text(OLESTR("(5")), text(OLESTR("5)")), text(OLESTR("(2.5)")), text(OLESTR("(1,000.5)")),
        text(OLESTR("()")), text(OLESTR("5 -")), text(OLESTR("-5-")), text(OLESTR("5+")), text(OLESTR("2.5-")),
        text(OLESTR("1e3-")), text(OLESTR("- 5")), text(OLESTR("+ 2.5")), text(OLESTR("-  5")), text(OLESTR("- ")),
        text(OLESTR("(5)-"))};
}

namespace {

void object_cases(std::FILE* out, VARTYPE kind, const Value& inner)
{
    VARIANT value = made(inner);
    CountedObject counted(value);
    // Written out beforehand, because value_text says only "object" for an object and would not
    // tell these cases apart.
    const std::string source = type_name(kind) + " object with value " + value_text(value);
    // counted has its own copy by now, so the original can go.
    VariantClear(&value);
    for (const VARTYPE type : supported_types) {
        // One object serves all the types, so its number of value gets adds up from line to line.
        // Adding or moving a type changes the lines of those after it.
        change_type(out, object(kind, &counted), type, 0, &counted, source);
    }
    // VARIANT_NOVALUEPROP asks the conversion not to fetch the default value; whether the count of
    // gets grew on these two lines shows if that was kept.
    change_type(out, object(kind, &counted), VT_I4, VARIANT_NOVALUEPROP, &counted, source);
    change_type(out, object(kind, &counted), VT_BSTR, VARIANT_NOVALUEPROP, &counted, source);
}

} // namespace

void default_value_and_array_cases(std::FILE* out)
{
    for (const VARTYPE kind : {VT_DISPATCH, VT_UNKNOWN}) {
        // The values cover a plain number, a text that is a number and one that is not, halves to
        // round (12.5, 2.5 and the currency 25000, also 2.5), and NULL and EMPTY, which hold
        // nothing to convert.
        for (const Value& inner :
            {whole(VT_I4, 7), text(OLESTR("12.5")), text(OLESTR("abc")), real(VT_R8, 2.5), whole(VT_BOOL, VARIANT_TRUE),
                of_type(VT_NULL), of_type(VT_EMPTY), currency(25000), real(VT_DATE, 2.25)}) {
            object_cases(out, kind, inner);
        }
    }
    // A default value that is itself an object with one.
    VARIANT seven = made(whole(VT_I4, 7));
    // inner must be declared before outer: locals are destroyed in reverse order, and outer's
    // destructor releases the reference it holds on inner.
    CountedObject inner(seven);
    VariantClear(&seven);
    VARIANT held = made(object(VT_DISPATCH, &inner));
    CountedObject outer(held);
    VariantClear(&held);
    for (const VARTYPE type : {VT_I4, VT_BSTR, VT_R8}) {
        // The state written is outer's alone; the gets made on inner do not appear in the line.
        change_type(out, object(VT_DISPATCH, &outer), type, 0, &outer, "DISPATCH object with an object with I4 7");
    }
    for (const VARTYPE type : supported_types) {
        // There is no object to count here, so the line ends with the result.
        change_type(out, array(), type, 0);
    }
}

} // namespace vellum::agreement
