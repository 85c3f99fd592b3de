/*
 * Calls the Automation functions for VARIANTs and BSTRs, and a circle's IDispatch, with fixed
 * inputs, and writes each input with its outcome as text. Nothing here judges an outcome; a line
 * only states what came back. Inputs are kept as Value descriptions, and made turns one into a
 * VARIANT just before it is used. The groups that need no picture run first; the dispatch cases
 * then draw new circles from one picture, so that a property set by one call does not show in the
 * next line.
 */
#include "tests/agreement/agreement_cases.h"

#include "tests/agreement/agreement_values.h"
#include "tests/agreement/value_type_cases.h"

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace vellum::agreement {

namespace {

// ---- VariantChangeType -----------------------------------------------------

constexpr double two_to(int power)
{
    // Doubling is exact in a double, so two_to(63) is 9223372036854775808 with no rounding. A
    // power of zero or less skips the loop and gives 1.
    double value = 1;
    for (int i = 0; i < power; ++i) {
        value *= 2;
    }
    return value;
}

// Integers at and beyond each range, in every type that holds them.
std::vector<Value> integer_values()
{
    std::vector<Value> values;
    // Neighbours sit on both sides of a limit: -129 and -128 for one byte, 32767 and 32768 for
    // two. INT64_MAX - 1 and INT64_MIN + 1 need more than the 53 bits a double holds exactly, so a
    // conversion that passes through a double would change them.
    const int64_t signed_edges[] = {INT64_MIN, INT64_MIN + 1, -4294967296LL, -2147483649LL, INT32_MIN, -65536, -32769,
        -32768, -256, -129, -128, -2, -1, 0, 1, 2, 127, 128, 255, 256, 32767, 32768, 65535, 65536, INT32_MAX,
        2147483648LL, 4294967295LL, 4294967296LL, INT64_MAX - 1, INT64_MAX};
    for (const int64_t edge : signed_edges) {
        values.push_back(whole(VT_I8, edge));
        // The guards keep a value out of a type that would cut it: -32769 goes in as VT_I8 and
        // VT_I4 only, -129 also as VT_I2, and 127 as all four types.
        if (edge >= INT32_MIN && edge <= INT32_MAX) {
            values.push_back(whole(VT_I4, edge));
        }
        if (edge >= -32768 && edge <= 32767) {
            values.push_back(whole(VT_I2, edge));
        }
        if (edge >= -128 && edge <= 127) {
            values.push_back(whole(VT_I1, edge));
        }
    }
    // VT_INT has the width of VT_I4 but a type code of its own, so a short list is enough: both
    // ends, a negative number, zero, and the first value too large for VT_I2.
    for (const int64_t edge : {int64_t{INT32_MIN}, int64_t{-1}, int64_t{0}, int64_t{32768}, int64_t{INT32_MAX}}) {
        values.push_back(whole(VT_INT, edge));
    }
    const uint64_t unsigned_edges[] = {0, 1, 127, 128, 255, 256, 32767, 32768, 65535, 65536, 2147483647, 2147483648u,
        4294967295u, 4294967296ULL, 9223372036854775807ULL, 9223372036854775808ULL, UINT64_MAX};
    // The same filtering for the unsigned types: 65536 goes in as VT_UI8 and VT_UI4, 256 also as
    // VT_UI2, and 255 as all four.
    for (const uint64_t edge : unsigned_edges) {
        values.push_back(natural(VT_UI8, edge));
        if (edge <= UINT32_MAX) {
            values.push_back(natural(VT_UI4, edge));
        }
        if (edge <= 65535) {
            values.push_back(natural(VT_UI2, edge));
        }
        if (edge <= 255) {
            values.push_back(natural(VT_UI1, edge));
        }
    }
    for (const uint64_t edge : {uint64_t{0}, uint64_t{65536}, uint64_t{2147483648u}, uint64_t{UINT32_MAX}}) {
        values.push_back(natural(VT_UINT, edge));
    }
    return values;
}

// Halves on both sides of every rounding and every range edge, signed
// zeros, the extremes of each real type, NaN and the infinities.
std::vector<Value> real_values()
{
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // These go in as double and as single, though the two need not hold the same number: 0.1
    // differs between them, and 1e-40 is subnormal only as a single. 2147483520 is the largest
    // single below 2147483648. With halves rounded to even, 32766.5 gives 32766, which fits VT_I2,
    // while 32767.5 gives 32768, which does not.
    const double both[] = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 3.5, 1e-3, 0.1, 1.0 / 3, -126.5, -127.5, -128.5,
        -129.0, 126.5, 127.5, 128.5, 254.5, 255.5, 256.0, -0.75, 32766.5, 32767.5, 32768.5, -32768.5, -32769.0, 65535.5,
        65536.0, 2147483520.0, -2147483648.0, 16777216.0, 123456.789, 1e10, 1e15, 1e16, 1e20, 1.5e-7, FLT_MAX, -FLT_MAX,
        FLT_MIN, 1e-40, infinity, -infinity, nan};
    // These are meant for double precision: 16777217 would become 16777216 as a single.
    // 0.49999999999999994 is the double just below one half, which turns into 1 if rounding is
    // done by adding 0.5 and cutting. two_to(63) - 1024 and two_to(64) - 2048 are the largest
    // doubles below those powers, and 3.4028235677973366e38 lies halfway between FLT_MAX and the
    // next step of a single.
    const double only_double[] = {0.49999999999999994, 16777217.0, 2147483646.5, 2147483647.5, 2147483648.0,
        -2147483648.5, -2147483649.0, 4294967294.5, 4294967295.5, 4294967296.0, two_to(63), -two_to(63),
        two_to(63) - 1024, two_to(64), two_to(64) - 2048, 1e300, -1e300, DBL_MAX, DBL_MIN, 5e-324,
        3.4028235677973366e38, 3.4028236e38, 123456789012345.6, 0.1 + 0.2, 1e21, 99999.5};
    std::vector<Value> values;
    for (const double value : both) {
        values.push_back(real(VT_R8, value));
        values.push_back(real(VT_R4, value));
    }
    for (const double value : only_double) {
        values.push_back(real(VT_R8, value));
    }
    return values;
}

// Numbers in every form the invariant locale reads, and texts that are no
// numbers, or numbers only in some other reading.
std::vector<Value> text_values()
{
    // The literal is split because "\03" would be read as one octal escape. Joined after the
    // escapes are read, the parts give the characters 1, 2, NUL and 3.
    static const OLECHAR embedded_nul[] = OLESTR("12\0"
                                                 "3");
    // The hex escapes are split from the digit after them for a like reason: a hex escape takes as
    // many hex digits as follow, so "\x00A01" would be a single character. U+00A0, U+2003 and
    // U+3000 are spaces outside ASCII, U+FF11 is a fullwidth digit one and U+0663 an Arabic-Indic
    // digit three. The plain numbers repeat the range edges of the integer list, and 1e309 lies
    // beyond a double.
    std::vector<Value> values = {text(OLESTR("0")), text(OLESTR("1")), text(OLESTR("-1")), text(OLESTR("+5")),
        text(OLESTR(" 12 ")), text(OLESTR("\t7")), text(OLESTR("8\t")), text(OLESTR("-0")), text(OLESTR("1.5")),
        text(OLESTR("2.5")), text(OLESTR("-2.5")), text(OLESTR("0.5")), text(OLESTR(".5")), text(OLESTR("5.")),
        text(OLESTR("1e3")), text(OLESTR("1E+3")), text(OLESTR("1e-3")), text(OLESTR("1.5e1")),
        text(OLESTR("-1.25E-2")), text(OLESTR("127")), text(OLESTR("128")), text(OLESTR("-128")), text(OLESTR("-129")),
        text(OLESTR("255")), text(OLESTR("256")), text(OLESTR("32767")), text(OLESTR("32768")), text(OLESTR("-32769")),
        text(OLESTR("65535")), text(OLESTR("65536")), text(OLESTR("2147483647")), text(OLESTR("2147483648")),
        text(OLESTR("-2147483648")), text(OLESTR("-2147483649")), text(OLESTR("4294967295")),
        text(OLESTR("4294967296")), text(OLESTR("9223372036854775807")), text(OLESTR("9223372036854775808")),
        text(OLESTR("-9223372036854775808")), text(OLESTR("-9223372036854775809")),
        text(OLESTR("18446744073709551615")), text(OLESTR("18446744073709551616")), text(OLESTR("127.5")),
        text(OLESTR("255.5")), text(OLESTR("0.1")), text(OLESTR("3.4028235e38")), text(OLESTR("3.5e38")),
        text(OLESTR("1e39")), text(OLESTR("-1e39")), text(OLESTR("1e308")), text(OLESTR("1e309")),
        text(OLESTR("1e-50")), text(OLESTR("1e-400")), text(OLESTR("123456789012345678901234567890")),
        text(OLESTR("0.000000000000000000001")), text(OLESTR("")), text(OLESTR(" ")), text(OLESTR("abc")),
        text(OLESTR("12abc")), text(OLESTR("1.2.3")), text(OLESTR("--1")), text(OLESTR("+-1")), text(OLESTR("1e")),
        text(OLESTR("e1")), text(OLESTR(".")), text(OLESTR("-")), text(OLESTR("1 2")), text(OLESTR("1,000")),
        text(OLESTR("1,5")), text(OLESTR("&H10")), text(OLESTR("&O17")), text(OLESTR("0x10")), text(OLESTR("(5)")),
        text(OLESTR("5-")), text(OLESTR("$5")), text(OLESTR("NaN")), text(OLESTR("Inf")), text(OLESTR("Infinity")),
        text(OLESTR("True")), text(OLESTR("false")), text(OLESTR("TRUE")), text(OLESTR(" True ")),
        text(OLESTR("#TRUE#")), text(OLESTR("Yes")), text(OLESTR("On")),
        text(OLESTR("\x00A0"
                    "1")),
        text(OLESTR("\n3")), text(OLESTR("4\r\n")),
        text(OLESTR("\x3000"
                    "5")),
        text(OLESTR("\x2003"
                    "6")),
        text(OLESTR("\v7")), text(OLESTR("&HFFFF")), text(OLESTR("#FALSE#")), text(OLESTR("\xFF11")),
        text(OLESTR("\x0663")), text(embedded_nul)};
    const std::vector<Value> more = value_type_texts();
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

// Crosses each value of the lists with each supported type at flags 0, then adds smaller groups
// that need a flag or a counted object. A value added to a list therefore adds a case for each
// supported type.
void change_type_cases(std::FILE* out)
{
    // VARIANT_TRUE is -1, so the booleans 1 and 5 are neither of the two regular values; their
    // cases show whether a conversion keeps the stored number or only its truth. The last two are
    // objects with a null pointer.
    std::vector<Value> values = {of_type(VT_EMPTY), of_type(VT_NULL), whole(VT_ERROR, DISP_E_PARAMNOTFOUND),
        whole(VT_BOOL, VARIANT_TRUE), whole(VT_BOOL, VARIANT_FALSE), whole(VT_BOOL, 1), whole(VT_BOOL, 5),
        object(VT_DISPATCH, nullptr), object(VT_UNKNOWN, nullptr)};
    // The braces make a list of vectors that lives until the loop ends, so more may refer to its
    // elements.
    for (auto&& more : {integer_values(), real_values(), value_type_values(), text_values()}) {
        values.insert(values.end(), more.begin(), more.end());
    }
    for (const Value& value : values) {
        for (const VARTYPE type : supported_types) {
            change_type(out, value, type, 0);
        }
    }
    // How booleans become texts and texts booleans, by flag.
    for (const USHORT flags : {USHORT{VARIANT_ALPHABOOL}, USHORT{VARIANT_LOCALBOOL}}) {
        // VARIANT_ALPHABOOL asks for the words True and False, VARIANT_LOCALBOOL for the words of
        // the locale. The irregular boolean 5 is tried here too.
        for (const Value& value : {whole(VT_BOOL, VARIANT_TRUE), whole(VT_BOOL, VARIANT_FALSE), whole(VT_BOOL, 5)}) {
            change_type(out, value, VT_BSTR, flags);
        }
        for (const Value& value : text_values()) {
            change_type(out, value, VT_BOOL, flags);
        }
    }
    // Objects: each convertible to the other kind only; every reference
    // taken is given back.
    for (const VARTYPE kind : {VT_DISPATCH, VT_UNKNOWN}) {
        // A new object for each kind, so that a reference left over from one does not carry into
        // the counts of the other. It lives on the stack and must outlast the references the
        // conversions take.
        CountedObject counted;
        for (const VARTYPE type : supported_types) {
            change_type(out, object(kind, &counted), type, 0, &counted);
        }
    }
    default_value_and_array_cases(out);
}

// Conversions of values held by reference, directly and through a
// VT_BYREF | VT_VARIANT, and of null references.
void by_reference_change_type_cases(std::FILE* out)
{
    const Value values[] = {whole(VT_I4, 5), whole(VT_I2, -7), natural(VT_UI1, 200), real(VT_R8, 2.5),
        real(VT_R4, -1.5), whole(VT_BOOL, -1), text(OLESTR("12")), text(OLESTR("x")), whole(VT_I8, INT64_MAX),
        whole(VT_ERROR, DISP_E_PARAMNOTFOUND), currency(-25000), real(VT_DATE, 2.25), decimal(true, 1, 0, 25)};
    for (const Value& value : values) {
        // held owns the value; direct and through only point at it. It is therefore cleared after
        // both have been used, and they are never cleared themselves.
        VARIANT held = made(value);
        VARIANT direct;
        VariantInit(&direct);
        direct.vt = VT_BYREF | held.vt;
        // A DECIMAL overlays the whole VARIANT and shares its first two bytes with vt, so a
        // reference to one must point at decVal. The other values begin where llVal does, whatever
        // their type.
        direct.byref = held.vt == VT_DECIMAL ? static_cast<void*>(&held.decVal) : &held.llVal;
        VARIANT through;
        VariantInit(&through);
        through.vt = VT_BYREF | VT_VARIANT;
        through.pvarVal = &held;
        for (VARIANT* source : {&direct, &through}) {
            for (const VARTYPE type : supported_types) {
                VARIANT to;
                VariantInit(&to);
                // The destination has to be a valid VARIANT even when empty, because the function
                // releases what it holds before storing the new value. A fresh one for each type
                // keeps an earlier result out of the next line.
                const HRESULT result = VariantChangeTypeEx(&to, source, LOCALE_INVARIANT, 0, type);
                std::fprintf(out, "ChangeType %s to %s flags 0 => %s %s\n", value_text(*source).c_str(),
                    type_name(type).c_str(), result_text(result).c_str(),
                    SUCCEEDED(result) ? value_text(to).c_str() : "");
                // A conversion to VT_BSTR leaves a new string in to, which this frees.
                VariantClear(&to);
            }
        }
        VariantClear(&held);
    }
    // Two targets are enough here, one number and one text, since no value can be reached. Only
    // the result code is printed, and source needs no clearing because a reference owns nothing.
    for (const VARTYPE kind :
        {VARTYPE(VT_BYREF | VT_I4), VARTYPE(VT_BYREF | VT_BSTR), VARTYPE(VT_BYREF | VT_VARIANT)}) {
        VARIANT source;
        VariantInit(&source);
        source.vt = kind;
        // VariantInit sets the type and leaves the data as it was, so the pointer must be made
        // null here.
        source.byref = nullptr;
        for (const VARTYPE type : {VT_I4, VT_BSTR}) {
            VARIANT to;
            VariantInit(&to);
            const HRESULT result = VariantChangeTypeEx(&to, &source, LOCALE_INVARIANT, 0, type);
            std::fprintf(out, "ChangeType %s to %s flags 0 => %s\n", value_text(source).c_str(),
                type_name(type).c_str(), result_text(result).c_str());
            VariantClear(&to);
        }
    }
    // In place: the destination is the source.
    VARIANT in_place = made(text(OLESTR("42")));
    // With one VARIANT as both source and destination, the text has to be read before it is
    // released. On success the BSTR is gone and in_place holds the short, so the clear below frees
    // nothing more.
    const HRESULT result = VariantChangeTypeEx(&in_place, &in_place, LOCALE_INVARIANT, 0, VT_I2);
    std::fprintf(out, "ChangeType in place BSTR \"42\" to I2 => %s %s\n", result_text(result).c_str(),
        value_text(in_place).c_str());
    VariantClear(&in_place);
}

// ---- VariantCopy and VariantClear -----------------------------------------

void copy_case(std::FILE* out, const std::string& what, VARIANT& source, const CountedObject* counted = nullptr)
{
    // Copies source, describes the copy, clears it and describes it again, all on one line. The
    // object's count is noted after both steps, which shows the reference the copy took and its
    // return. source is left as it was and remains the caller's to clear.
    VARIANT copy;
    VariantInit(&copy);
    const HRESULT copied = VariantCopy(&copy, &source);
    std::string line = "Copy " + what + " => " + result_text(copied) + " " + value_text(copy);
    if ((copy.vt & VT_BYREF) != 0) {
        // Copying a reference copies the pointer and not what it points to, so the two pointers
        // are compared here.
        line += copy.byref == source.byref ? " same reference" : " another reference";
    } else if (copy.vt == VT_BSTR && copy.bstrVal != nullptr) {
        // Two equal texts can still be two strings, so it is the pointers that tell a shared BSTR
        // from a new one. The byte length shows whether the whole string came across: "a\0b" has 6
        // bytes, and a copy that stopped at the NUL would have 2.
        line += copy.bstrVal == source.bstrVal ? " same BSTR" : " new BSTR";
        line += " of " + std::to_string(SysStringByteLen(copy.bstrVal)) + " bytes";
    }
    if (counted != nullptr) {
        line += counted->state();
    }
    const HRESULT cleared = VariantClear(&copy);
    line += "; Clear => " + result_text(cleared) + " " + value_text(copy);
    if (counted != nullptr) {
        line += counted->state();
    }
    std::fprintf(out, "%s\n", line.c_str());
}

void copy_and_clear_cases(std::FILE* out)
{
    // These locals are what the references below point at, so they must stay alive and unchanged
    // in place until the last case has printed them.
    LONG integer = 7;
    BSTR held_text = SysAllocString(OLESTR("held"));
    CountedObject counted;
    // VT_BYREF | VT_DISPATCH holds the address of an interface pointer, not of the object, so a
    // pointer variable is needed to point at. It takes no reference of its own.
    IDispatch* held_object = &counted;
    VARIANT held_variant = made(text(OLESTR("inner")));

    // One VARIANT serves for the reference cases in turn. Type and pointer are simply overwritten,
    // without a clear between, because a reference owns nothing.
    VARIANT reference;
    VariantInit(&reference);
    reference.vt = VT_BYREF | VT_I4;
    reference.plVal = &integer;
    copy_case(out, "BYREF I4", reference);
    reference.vt = VT_BYREF | VT_BSTR;
    reference.pbstrVal = &held_text;
    copy_case(out, "BYREF BSTR", reference);
    reference.vt = VT_BYREF | VT_DISPATCH;
    reference.ppdispVal = &held_object;
    copy_case(out, "BYREF DISPATCH", reference, &counted);
    reference.vt = VT_BYREF | VT_VARIANT;
    reference.pvarVal = &held_variant;
    copy_case(out, "BYREF VARIANT", reference);
    CY held_currency{};
    // A CY counts ten-thousandths, so 25000 is 2.5.
    held_currency.int64 = 25000;
    reference.vt = VT_BYREF | VT_CY;
    reference.pcyVal = &held_currency;
    copy_case(out, "BYREF CY", reference);
    VARIANT held_decimal = made(decimal(true, 2, 1, 5));
    reference.vt = VT_BYREF | VT_DECIMAL;
    reference.pdecVal = &held_decimal.decVal;
    copy_case(out, "BYREF DECIMAL", reference);
    // The same VARIANT is used whole here, after its decVal was used by address above.
    copy_case(out, "DECIMAL", held_decimal);
    for (const Value& value : {currency(INT64_MIN), real(VT_DATE, -1.25)}) {
        VARIANT plain = made(value);
        copy_case(out, type_name(value.type), plain);
    }
    // The type is set again because the last case left it at VT_DECIMAL. The pointer is null, so a
    // copy may carry it over but must not follow it.
    reference.vt = VT_BYREF | VT_I4;
    reference.byref = nullptr;
    copy_case(out, "BYREF I4 null", reference);

    // Unlike reference, owned holds an object or a string, so it is cleared before it is given the
    // next one.
    VARIANT owned = made(object(VT_DISPATCH, &counted));
    copy_case(out, "DISPATCH", owned, &counted);
    VariantClear(&owned);
    static const OLECHAR with_nul[] = OLESTR("a\0b");
    owned = made(text(with_nul));
    copy_case(out, "BSTR with NUL", owned);
    VariantClear(&owned);
    owned.vt = VT_BSTR;
    // Three bytes are one and a half characters: SysStringLen gives 1 and SysStringByteLen 3. Only
    // a copy made by byte length keeps the last byte.
    owned.bstrVal = SysAllocStringByteLen("abc", 3);
    copy_case(out, "BSTR of 3 bytes", owned);
    VariantClear(&owned);
    // The type is set again because VariantClear left it at VT_EMPTY. By convention a null BSTR
    // stands for an empty string, so this is a valid value.
    owned.vt = VT_BSTR;
    owned.bstrVal = nullptr;
    copy_case(out, "BSTR null", owned);

    // Clearing a reference frees nothing it points to.
    for (const VARTYPE kind : {VARTYPE(VT_BYREF | VT_BSTR), VARTYPE(VT_BYREF | VT_DISPATCH)}) {
        // After the clear the line still prints held_text and the object's count, which would show
        // a string or a reference wrongly given up. Both are needed further on as well.
        VARIANT cleared;
        VariantInit(&cleared);
        cleared.vt = kind;
        if (kind == (VT_BYREF | VT_BSTR)) {
            cleared.pbstrVal = &held_text;
        } else {
            cleared.ppdispVal = &held_object;
        }
        const HRESULT result = VariantClear(&cleared);
        std::fprintf(out, "Clear %s => %s %s; held %s%s\n", type_name(kind).c_str(), result_text(result).c_str(),
            value_text(cleared).c_str(), bstr_text(held_text).c_str(), counted.state().c_str());
    }

    // A copy over a destination that owns something releases it first.
    VARIANT destination = made(object(VT_DISPATCH, &counted));
    VARIANT small = made(whole(VT_I4, 3));
    // destination held a reference to the object, so the count in this line shows whether it was
    // given back before the number was stored.
    const HRESULT over = VariantCopy(&destination, &small);
    std::fprintf(out, "Copy I4 over DISPATCH => %s %s%s\n", result_text(over).c_str(), value_text(destination).c_str(),
        counted.state().c_str());
    // By now destination holds the number 3, so this tries a source and destination that are the
    // same without an owned value in play.
    const HRESULT onto_itself = VariantCopy(&destination, &destination);
    std::fprintf(out, "Copy onto itself => %s %s\n", result_text(onto_itself).c_str(), value_text(destination).c_str());

    // Types the functions refuse.
    for (const VARTYPE bad : {VARTYPE(15), VARTYPE(0x7F), VARTYPE(VT_BYREF | VT_EMPTY), VARTYPE(VT_BYREF | VT_NULL)}) {
        // odd has a type code and no value, so only the two result codes are printed and neither
        // VARIANT is described.
        VARIANT odd;
        VariantInit(&odd);
        odd.vt = bad;
        VARIANT copy;
        VariantInit(&copy);
        const HRESULT copied = VariantCopy(&copy, &odd);
        const HRESULT cleared = VariantClear(&odd);
        std::fprintf(out, "Copy and Clear %s => %s %s\n", type_name(bad).c_str(), result_text(copied).c_str(),
            result_text(cleared).c_str());
        // VariantInit and not VariantClear: it sets the type without looking at the old one, which
        // may be one that VariantClear refuses.
        VariantInit(&copy);
    }

    VariantClear(&held_variant);
    SysFreeString(held_text);
}

// ---- BSTR functions ---------------------------------------------------------

// The BSTR's lengths and text, and whether a NUL follows it.
std::string string_text(BSTR text)
{
    // A null BSTR and an empty one have the same lengths, so null gets a word of its own; an empty
    // string prints as len 0 bytes 0.
    if (text == nullptr) {
        return "null";
    }
    const UINT bytes = SysStringByteLen(text);
    std::string line = "len " + std::to_string(SysStringLen(text)) + " bytes " + std::to_string(bytes) + " " +
                       quoted(text, SysStringLen(text));
    // A BSTR is followed by a NUL character that neither length counts. For "abc", with 6 bytes,
    // the two bytes read are raw[6] and raw[7]. This holds for allocated strings only, not for any
    // pointer to characters.
    const auto* raw = reinterpret_cast<const unsigned char*>(text);
    line += raw[bytes] == 0 && raw[bytes + 1] == 0 ? " terminated" : " unterminated";
    return line;
}

// The bytes of a BSTR made by byte length, which may be odd.
std::string bytes_text(BSTR text)
{
    if (text == nullptr) {
        return "null";
    }
    std::string line = "bytes " + std::to_string(SysStringByteLen(text)) + " len " + std::to_string(SysStringLen(text));
    const auto* raw = reinterpret_cast<const unsigned char*>(text);
    // Goes two bytes past the counted ones to show the terminator as well. Three bytes of "abcd"
    // print as bytes 3 len 1, then 61, 62, 63 and the two bytes behind them.
    for (UINT i = 0; i < SysStringByteLen(text) + 2; ++i) {
        line.append(" ").append(hex(raw[i], 2));
    }
    return line;
}

void bstr_cases(std::FILE* out)
{
    static const OLECHAR with_nul[] = OLESTR("a\0b");
    // Takes over the string it is given and frees it after printing, so a call can be passed in
    // directly. With text_known false only the length is printed, as the characters would differ
    // from run to run. The temporary texts last until fprintf returns.
    const auto print = [&](const char* what, BSTR made, bool text_known = true) {
        std::fprintf(out, "%s => %s\n", what,
            text_known ? string_text(made).c_str()
                       : (made == nullptr ? "null" : "len " + std::to_string(SysStringLen(made))).c_str());
        SysFreeString(made);
    };
    print("SysAllocString \"abc\"", SysAllocString(OLESTR("abc")));
    print("SysAllocString \"\"", SysAllocString(OLESTR("")));
    print("SysAllocString null", SysAllocString(nullptr));
    // SysAllocString measures its source up to the first NUL and so takes only the "a"; the next
    // call is told the length 3 and takes the NUL and the "b" too.
    print("SysAllocString \"a\\0b\"", SysAllocString(with_nul));
    print("SysAllocStringLen \"a\\0b\" 3", SysAllocStringLen(with_nul, 3));
    print("SysAllocStringLen \"abcdef\" 2", SysAllocStringLen(OLESTR("abcdef"), 2));
    print("SysAllocStringLen \"x\" 0", SysAllocStringLen(OLESTR("x"), 0));
    // Windows leaves the characters of a null source as they happen to be.
    print("SysAllocStringLen null 3", SysAllocStringLen(nullptr, 3), false);
    // Odd lengths do not fill whole characters, and SysStringLen rounds down: 1 byte is length 0,
    // 3 bytes are length 1 and 4 bytes length 2.
    for (const UINT length : {0u, 1u, 3u, 4u}) {
        BSTR made = SysAllocStringByteLen("abcd", length);
        std::fprintf(out, "SysAllocStringByteLen \"abcd\" %u => %s\n", length, bytes_text(made).c_str());
        SysFreeString(made);
    }
    // Without a source the bytes have no set content, so only the lengths are printed: 5 bytes, 2
    // characters.
    BSTR zeros = SysAllocStringByteLen(nullptr, 5);
    std::fprintf(out, "SysAllocStringByteLen null 5 => bytes %u len %u\n", SysStringByteLen(zeros),
        SysStringLen(zeros));
    SysFreeString(zeros);
    // A null BSTR is a valid argument for the length functions and for SysFreeString; it has
    // length 0 and freeing it does nothing.
    std::fprintf(out, "SysStringLen null => %u; SysStringByteLen null => %u\n", SysStringLen(nullptr),
        SysStringByteLen(nullptr));
    SysFreeString(nullptr);

    BSTR text = SysAllocString(OLESTR("abcdef"));
    // The function may move the string and stores the new address in text, so text has to be read
    // again after the call and an earlier copy of the pointer is no longer valid. A longer and
    // then a shorter text are tried.
    INT changed = SysReAllocString(&text, OLESTR("longer text"));
    std::fprintf(out, "SysReAllocString to \"longer text\" => %d %s\n", changed, string_text(text).c_str());
    changed = SysReAllocString(&text, OLESTR("ab"));
    std::fprintf(out, "SysReAllocString to \"ab\" => %d %s\n", changed, string_text(text).c_str());
    // Here the source is the very string being replaced, so its characters must be copied before
    // the old memory goes.
    changed = SysReAllocString(&text, text);
    std::fprintf(out, "SysReAllocString to itself => %d %s\n", changed, string_text(text).c_str());
    changed = SysReAllocStringLen(&text, with_nul, 3);
    std::fprintf(out, "SysReAllocStringLen \"a\\0b\" 3 => %d %s\n", changed, string_text(text).c_str());
    changed = SysReAllocStringLen(&text, OLESTR("wxyz"), 2);
    std::fprintf(out, "SysReAllocStringLen \"wxyz\" 2 => %d %s\n", changed, string_text(text).c_str());
    // The source is again the string itself, now cut short: the step before left "wx", of which
    // one character is "w".
    changed = SysReAllocStringLen(&text, text, 1);
    std::fprintf(out, "SysReAllocStringLen itself 1 => %d %s\n", changed, string_text(text).c_str());
    SysFreeString(text);
    text = SysAllocString(OLESTR("keep"));
    // A null source keeps what the old text had, as far as both reach.
    changed = SysReAllocStringLen(&text, nullptr, 2);
    std::fprintf(out, "SysReAllocStringLen null 2 over \"keep\" => %d %s\n", changed, string_text(text).c_str());
    SysFreeString(text);
    // SysFreeString leaves the pointer as it was, so it is made null by hand before it is passed
    // as a string that does not exist yet.
    text = nullptr;
    changed = SysReAllocString(&text, OLESTR("from null"));
    std::fprintf(out, "SysReAllocString onto null => %d %s\n", changed, string_text(text).c_str());
    // The outcome may be null or a string; string_text and SysFreeString take either.
    changed = SysReAllocString(&text, nullptr);
    std::fprintf(out, "SysReAllocString to null => %d %s\n", changed, string_text(text).c_str());
    SysFreeString(text);
    text = nullptr;
    changed = SysReAllocStringLen(&text, OLESTR("xy"), 2);
    std::fprintf(out, "SysReAllocStringLen onto null => %d %s\n", changed, string_text(text).c_str());
    SysFreeString(text);
}

// ---- IDispatch --------------------------------------------------------------

constexpr DISPID canvas_id = 0x40030000;
// The calls below use these ids directly, without asking GetIDsOfNames first, so they have to
// match the ids in the circle's type information. names_case prints the ids found for some of the
// same names.
constexpr DISPID radius_id = 0x40030003;
constexpr DISPID draw_width_id = 0x40030004;
constexpr DISPID fore_color_id = 0x40030005;
constexpr DISPID fill_style_id = 0x40030007;
constexpr DISPID selected_id = 0x40030009;
constexpr DISPID draw_id = 0x60030001;
constexpr DISPID serialization_id = 0x68030000;
constexpr DISPID is_at_id = 0x60030002;

// One call: its arguments in rgvarg order (the last parameter first).
struct Call {
    // A label for the printed line only; the call is decided by the fields after it.
    const char* what;
    DISPID member;
    WORD flags;
    std::vector<Value> arguments;
    // These pair up with the first entries of arguments, as rgdispidNamedArgs does with rgvarg;
    // the arguments after them count by position. A property put names its new value
    // DISPID_PROPERTYPUT.
    std::vector<DISPID> named = {};
    // When false, Invoke gets a null result pointer, as from a caller that ignores the value.
    bool wants_result = true;
    bool foreign_interface = false;
};

// Passed as the riid of Invoke when foreign_interface is set. That parameter is reserved and must
// be IID_NULL, so a different id tries the refusal.
const IID some_interface{0x12345678, 0x1234, 0x1234, {0x12, 0x34, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}};

// Finds NewCircle by name on the picture and calls it. Returns a reference that the caller must
// release, or null when the name is not found, the call fails or the result is no object.
IDispatch* new_circle(IDispatch& picture)
{
    // An array and not a literal, because GetIDsOfNames takes pointers to writable characters.
    OLECHAR name[] = OLESTR("NewCircle");
    LPOLESTR names[] = {name};
    DISPID dispid = DISPID_UNKNOWN;
    if (FAILED(picture.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &dispid))) {
        return nullptr;
    }
    // The last parameter comes first, so the method receives 100, 200 and 50 in that order.
    // Singles own nothing, so the array needs no clearing.
    VARIANT arguments[3] = {made(real(VT_R4, 50)), made(real(VT_R4, 200)), made(real(VT_R4, 100))};
    DISPPARAMS parameters{arguments, nullptr, 3, 0};
    VARIANT result;
    VariantInit(&result);
    if (FAILED(picture.Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, &result, nullptr,
            nullptr)) ||
        result.vt != VT_DISPATCH) {
        VariantClear(&result);
        return nullptr;
    }
    // The result's reference passes to the caller, which is why result is not cleared on this
    // path.
    return result.pdispVal;
}

// The circle's record, read through its own IDispatch.
std::string state_of(IDispatch& circle)
{
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT value;
    VariantInit(&value);
    const HRESULT result = circle.Invoke(serialization_id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
        &value, nullptr, nullptr);
    // A failed read gives the result code in place of the record, so the line is still complete.
    std::string state = SUCCEEDED(result) ? value_text(value) : result_text(result);
    VariantClear(&value);
    return state;
}

std::string call_text(const Call& call)
{
    // The id is made unsigned first so that a negative one prints as eight hex digits. The named
    // ids further down print as signed decimals: DISPID_PROPERTYPUT appears as -3.
    std::string text = std::string("Invoke ") + call.what + " id " + hex(static_cast<uint32_t>(call.member), 8) +
                       " flags " + std::to_string(call.flags) + " args [";
    for (size_t i = 0; i < call.arguments.size(); ++i) {
        // Made for its text alone and cleared at once; invoke_case makes the arguments it passes
        // itself.
        VARIANT argument = made(call.arguments[i]);
        text += (i == 0 ? "" : ", ") + value_text(argument);
        VariantClear(&argument);
    }
    text += "] named [";
    for (size_t i = 0; i < call.named.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(call.named[i]);
    }
    return text + "]" + (call.wants_result ? "" : " no result") + (call.foreign_interface ? " foreign iid" : "");
}

// Makes a circle, gets the dispatch under test from sides, makes the one call and prints its
// outcome with the circle's state afterwards. The call goes through dispatch, while the state is
// read through circle's own interface. Each path out releases the references it took.
void invoke_case(std::FILE* out, IDispatch& picture, const Sides& sides, const Call& call)
{
    IDispatch* circle = new_circle(picture);
    IDispatch* dispatch = circle != nullptr ? sides.dispatch_of(circle) : nullptr;
    if (dispatch == nullptr) {
        std::fprintf(out, "%s => no circle to call\n", call_text(call).c_str());
        if (circle != nullptr) {
            circle->Release();
        }
        return;
    }
    // Filled completely before its address is taken below, since adding to a vector can move its
    // elements.
    std::vector<VARIANT> arguments;
    for (const Value& argument : call.arguments) {
        arguments.push_back(made(argument));
    }
    // A copy, because DISPPARAMS wants a pointer to ids that are not const and call is const.
    std::vector<DISPID> named = call.named;
    DISPPARAMS parameters{arguments.empty() ? nullptr : arguments.data(), named.empty() ? nullptr : named.data(),
        static_cast<UINT>(arguments.size()), static_cast<UINT>(named.size())};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception;
    // Zeroed so that the three strings are null unless Invoke fills them; they can then be freed
    // below whatever the outcome.
    std::memset(&exception, 0, sizeof exception);
    // No call here has nearly so many arguments, so finding this value afterwards means that
    // Invoke did not write an index.
    UINT argument_error = 0xDEAD;
    const HRESULT outcome =
        dispatch->Invoke(call.member, call.foreign_interface ? some_interface : IID_NULL, LOCALE_USER_DEFAULT,
            call.flags, &parameters, call.wants_result ? &result : nullptr, &exception, &argument_error);
    std::string line = call_text(call) + " => " + result_text(outcome);
    if (call.wants_result) {
        // Printed after a failure too, which shows whether the result was left empty.
        line += " result " + value_text(result);
    }
    line += " argerr " + (argument_error == 0xDEAD ? std::string("untouched") : std::to_string(argument_error));
    // EXCEPINFO is defined only for this result code, so its fields are left out of the line for
    // the others.
    if (outcome == DISP_E_EXCEPTION) {
        line += " exception code " + std::to_string(exception.wCode) + " scode " + result_text(exception.scode) +
                " source " + bstr_text(exception.bstrSource) + " description " + bstr_text(exception.bstrDescription);
    }
    // Read after the call, so a put that failed can be seen to have left the record alone or not.
    line += "; circle " + state_of(*circle);
    std::fprintf(out, "%s\n", line.c_str());
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    VariantClear(&result);
    // Invoke does not take over its arguments; the caller clears them once the call is done.
    for (VARIANT& argument : arguments) {
        VariantClear(&argument);
    }
    dispatch->Release();
    circle->Release();
}

void names_case(std::FILE* out, IDispatch& dispatch, std::vector<std::u16string> names)
{
    std::vector<std::vector<OLECHAR>> texts;
    std::vector<LPOLESTR> pointers;
    std::string line = "GetIDsOfNames";
    for (const std::u16string& name : names) {
        // Each name is copied into a writable buffer with a terminating zero, as the function
        // expects. The printed length leaves that zero out.
        texts.emplace_back(name.begin(), name.end());
        texts.back().push_back(0);
        line.append(" ").append(quoted(texts.back().data(), static_cast<UINT>(name.size())));
    }
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    // The filler shows which entries the function wrote: one it passed over prints as 1234, and a
    // name it did not know as FFFFFFFF, which is DISPID_UNKNOWN.
    std::vector<DISPID> ids(names.size(), 0x1234);
    // The first name is the member; those after it are names of that member's parameters.
    const HRESULT result = dispatch.GetIDsOfNames(IID_NULL, pointers.data(), static_cast<UINT>(names.size()),
        LOCALE_USER_DEFAULT, ids.data());
    line += " => " + result_text(result);
    for (const DISPID id : ids) {
        line.append(" ").append(hex(static_cast<uint32_t>(id), 8));
    }
    std::fprintf(out, "%s\n", line.c_str());
}

// Runs the table of calls, each on a circle of its own, and then a few calls that the table cannot
// express, such as arguments by reference and argument counts that do not match the arrays.
void dispatch_cases(std::FILE* out, IDispatch& picture, const Sides& sides)
{
    constexpr WORD get = DISPATCH_PROPERTYGET;
    constexpr WORD put = DISPATCH_PROPERTYPUT;
    constexpr WORD putref = DISPATCH_PROPERTYPUTREF;
    constexpr WORD method = DISPATCH_METHOD;
    const std::vector<DISPID> value = {DISPID_PROPERTYPUT};
    const Value x = real(VT_R4, 100);
    const Value y = real(VT_R4, 200);
    // This error code in an argument is how Automation marks an optional parameter that was left
    // out.
    const Value missing = whole(VT_ERROR, DISP_E_PARAMNOTFOUND);
    VARIANT seven = made(whole(VT_I4, 7));
    // Used where a number is wanted, to see whether the object's own value is read in its place.
    // Both objects are declared before the table and must outlive it, as its entries hold pointers
    // to them.
    CountedObject with_value(seven);
    VariantClear(&seven);
    CountedObject without_value;
    // Arguments stand last parameter first, so {y, x} asks for the point (100, 200). Named {1, 0}
    // they give y to parameter 1 and x to parameter 0; {x, y} with {0, 1} asks for the same point.
    // Currency counts ten-thousandths: 327675000 is 32767.5, halfway between the largest 16-bit
    // value and the first beyond it, and 1 is 0.0001, which is not zero but rounds to it.
    // 4294967296 is one more than 32 bits can hold.
    const Call calls[] = {
        {"Radius get", radius_id, get, {}},
        {"Radius get as method too", radius_id, get | method, {}},
        {"Radius get without a result", radius_id, get, {}, {}, false},
        {"Radius get with an argument", radius_id, get, {whole(VT_I4, 1)}},
        {"Radius as a method", radius_id, method, {}},
        {"Radius put I4", radius_id, put, {whole(VT_I4, 7)}, value},
        {"Radius put text", radius_id, put, {text(OLESTR("12.5"))}, value},
        {"Radius put bad text", radius_id, put, {text(OLESTR("wide"))}, value},
        {"Radius put R8 beyond single", radius_id, put, {real(VT_R8, 1e39)}, value},
        {"Radius put unnamed", radius_id, put, {whole(VT_I4, 7)}},
        {"Radius put named 0", radius_id, put, {whole(VT_I4, 7)}, {0}},
        {"Radius put two values", radius_id, put, {whole(VT_I4, 7), whole(VT_I4, 8)}, value},
        {"Radius put nothing", radius_id, put, {}},
        {"Radius put EMPTY", radius_id, put, {of_type(VT_EMPTY)}, value},
        {"Radius put NULL", radius_id, put, {of_type(VT_NULL)}, value},
        {"Radius put missing", radius_id, put, {missing}, value},
        {"Radius put by reference", radius_id, putref, {whole(VT_I4, 7)}, value},
        {"Radius put or put by reference", radius_id, put | putref, {whole(VT_I4, 7)}, value},
        {"Radius put CY 2.5", radius_id, put, {currency(25000)}, value},
        {"Radius put DATE 2.25", radius_id, put, {real(VT_DATE, 2.25)}, value},
        {"Radius put DECIMAL -2.5", radius_id, put, {decimal(true, 1, 0, 25)}, value},
        {"Radius put DECIMAL beyond single", radius_id, put, {decimal(false, 0, 0xFFFFFFFF, UINT64_MAX)}, value},
        {"Radius put an object with a value", radius_id, put, {object(VT_DISPATCH, &with_value)}, value},
        {"Radius put an object without one", radius_id, put, {object(VT_DISPATCH, &without_value)}, value},
        {"Radius put an array", radius_id, put, {array()}, value},
        {"DrawWidth put CY 32767.5", draw_width_id, put, {currency(327675000)}, value},
        {"DrawWidth put DECIMAL 2.5", draw_width_id, put, {decimal(false, 1, 0, 25)}, value},
        {"ForeColor put CY 255", fore_color_id, put, {currency(2550000)}, value},
        {"Selected put CY 0.0001", selected_id, put, {currency(1)}, value},
        {"Serialization put DATE", serialization_id, put, {real(VT_DATE, 36526.75)}, value},
        {"Serialization put CY", serialization_id, put, {currency(12345)}, value},
        {"IsAt CY and DECIMAL", is_at_id, method, {currency(2000000), decimal(false, 0, 0, 100)}},
        {"IsAt an object with a value", is_at_id, method, {y, object(VT_DISPATCH, &with_value)}},
        {"DrawWidth put 40000", draw_width_id, put, {whole(VT_I4, 40000)}, value},
        {"DrawWidth put 2.5", draw_width_id, put, {real(VT_R8, 2.5)}, value},
        {"DrawWidth put true", draw_width_id, put, {whole(VT_BOOL, VARIANT_TRUE)}, value},
        {"ForeColor put 255", fore_color_id, put, {whole(VT_I4, 255)}, value},
        {"ForeColor put -1", fore_color_id, put, {whole(VT_I4, -1)}, value},
        {"ForeColor put 0x80000005 as I4", fore_color_id, put, {whole(VT_I4, INT32_MIN + 5)}, value},
        {"ForeColor put 4294967296", fore_color_id, put, {natural(VT_UI8, 4294967296ULL)}, value},
        {"FillStyle put 3", fill_style_id, put, {whole(VT_I2, 3)}, value},
        {"FillStyle put text", fill_style_id, put, {text(OLESTR("6"))}, value},
        {"Selected put 5", selected_id, put, {whole(VT_BOOL, 5)}, value},
        {"Selected put I4 2", selected_id, put, {whole(VT_I4, 2)}, value},
        {"Selected put text", selected_id, put, {text(OLESTR("True"))}, value},
        {"Selected get", selected_id, get, {}},
        {"Canvas put by reference null", canvas_id, putref, {object(VT_DISPATCH, nullptr)}, value},
        {"Canvas put null", canvas_id, put, {object(VT_DISPATCH, nullptr)}, value},
        {"Canvas put by reference I4", canvas_id, putref, {whole(VT_I4, 1)}, value},
        {"Canvas get", canvas_id, get, {}},
        {"Serialization put", serialization_id, put, {text(OLESTR("X0(1)Y0(2)Radius(3)"))}, value},
        {"Serialization put I4", serialization_id, put, {whole(VT_I4, 5)}, value},
        {"Draw without a canvas", draw_id, method, {}},
        {"Draw with an argument", draw_id, method, {whole(VT_I4, 1)}},
        {"Draw as a get", draw_id, get, {}},
        {"IsAt", is_at_id, method, {y, x}},
        {"IsAt off the rim", is_at_id, method, {real(VT_R4, 0), real(VT_R4, 0)}},
        {"IsAt texts", is_at_id, method, {text(OLESTR("200")), text(OLESTR("100"))}},
        {"IsAt a bad text", is_at_id, method, {y, text(OLESTR("here"))}},
        {"IsAt one argument", is_at_id, method, {x}},
        {"IsAt three arguments", is_at_id, method, {x, y, x}},
        {"IsAt as a get", is_at_id, get, {y, x}},
        {"IsAt as a method or get", is_at_id, method | get, {y, x}},
        {"IsAt named in order", is_at_id, method, {y, x}, {1, 0}},
        {"IsAt named out of order", is_at_id, method, {x, y}, {0, 1}},
        {"IsAt one named", is_at_id, method, {y, x}, {1}},
        {"IsAt named beyond", is_at_id, method, {y, x}, {5, 0}},
        {"IsAt named twice", is_at_id, method, {y, x}, {0, 0}},
        {"IsAt named as a put", is_at_id, method, {y, x}, {DISPID_PROPERTYPUT, 0}},
        {"IsAt missing", is_at_id, method, {y, missing}},
        {"an unknown member", 0x12345, method, {}},
        {"no member", DISPID_UNKNOWN, get, {}},
        {"the value member", DISPID_VALUE, get, {}},
        {"Radius get through another interface", radius_id, get, {}, {}, true, true},
        {"Radius no flags", radius_id, 0, {}},
    };
    for (const Call& call : calls) {
        invoke_case(out, picture, sides, call);
    }

    // Arguments held by reference: a single and a text.
    {
        IDispatch* circle = new_circle(picture);
        IDispatch* dispatch = circle != nullptr ? sides.dispatch_of(circle) : nullptr;
        if (dispatch != nullptr) {
            // The arguments below only point at held_y and held_x, so both must last until Invoke
            // returns. They are printed afterwards to show that the call left them as they were.
            float held_y = 200;
            VARIANT held_x = made(text(OLESTR("100")));
            VARIANT arguments[2];
            VariantInit(&arguments[0]);
            // The first entry is the last parameter, y, as a plain reference to a single; the
            // second is x, a reference to a VARIANT that holds the text "100" and so needs
            // converting as well.
            arguments[0].vt = VT_BYREF | VT_R4;
            arguments[0].pfltVal = &held_y;
            VariantInit(&arguments[1]);
            arguments[1].vt = VT_BYREF | VT_VARIANT;
            arguments[1].pvarVal = &held_x;
            DISPPARAMS parameters{arguments, nullptr, 2, 0};
            VARIANT result;
            VariantInit(&result);
            UINT argument_error = 0xDEAD;
            const HRESULT outcome = dispatch->Invoke(is_at_id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                &parameters, &result, nullptr, &argument_error);
            std::fprintf(out, "Invoke IsAt BYREF R4 and BYREF VARIANT => %s result %s; held %s %s\n",
                result_text(outcome).c_str(), value_text(result).c_str(), number_text(held_y).c_str(),
                value_text(held_x).c_str());
            VariantClear(&result);
            VariantClear(&held_x);

            // One argument is announced but the array pointer is null, so the count must not be
            // trusted to mean that there is something to read.
            DISPPARAMS no_arguments{nullptr, nullptr, 1, 0};
            std::fprintf(out, "Invoke Radius get one argument but no array => %s\n",
                result_text(dispatch->Invoke(radius_id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                &no_arguments, &result, nullptr, nullptr))
                    .c_str());
            VariantClear(&result);
            VARIANT one = made(whole(VT_I4, 1));
            // Two named arguments are announced with one argument in all. ids really has two
            // entries, so reading the names stays within the array.
            DISPPARAMS more_named{&one, nullptr, 1, 2};
            DISPID ids[2] = {0, 1};
            more_named.rgdispidNamedArgs = ids;
            std::fprintf(out, "Invoke IsAt more named than arguments => %s\n",
                result_text(dispatch->Invoke(is_at_id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &more_named,
                                &result, nullptr, nullptr))
                    .c_str());
            VariantClear(&result);
            // Starts at a value other than 0 or 1, so that a count the call did not write can be
            // told apart.
            UINT count = 99;
            const HRESULT counted = dispatch->GetTypeInfoCount(&count);
            std::fprintf(out, "GetTypeInfoCount => %s %u\n", result_text(counted).c_str(), count);

            // The first two differ only in case. Later ones ask for parameters in another case,
            // for a parameter that does not exist between two that do, for a property only
            // two-point shapes have, and for an empty name.
            names_case(out, *dispatch, {u"Radius"});
            names_case(out, *dispatch, {u"rADIUS"});
            names_case(out, *dispatch, {u"IsAt", u"X", u"Y"});
            names_case(out, *dispatch, {u"isat", u"y"});
            names_case(out, *dispatch, {u"IsAt", u"Z", u"x"});
            names_case(out, *dispatch, {u"X1"});
            names_case(out, *dispatch, {u"Serialization", u"new_serialization"});
            names_case(out, *dispatch, {u"Radius", u"X"});
            names_case(out, *dispatch, {u"Draw"});
            names_case(out, *dispatch, {u""});
            dispatch->Release();
        } else {
            std::fprintf(out, "Invoke by reference => no circle to call\n");
        }
        // Released apart from dispatch, because the circle can exist even when no dispatch was
        // obtained from it.
        if (circle != nullptr) {
            circle->Release();
        }
    }
}

// ---- Type information --------------------------------------------------

// A parameter's or result's type as a browser shows it: "PTR PTR VOID",
// "USERDEFINED _vl_Circle".
std::string typedesc_text(ITypeInfo& type, const TYPEDESC& description)
{
    // A pointer type describes its target through lptdesc, so this calls itself once for each
    // level until it reaches a type that is no pointer.
    if (description.vt == VT_PTR) {
        return "PTR " + typedesc_text(type, *description.lptdesc);
    }
    if (description.vt != VT_USERDEFINED) {
        return type_name(description.vt);
    }
    ITypeInfo* referenced = nullptr;
    BSTR name = nullptr;
    // hreftype is a handle that means something only to the type information it came from, so it
    // must be looked up through the same type.
    const HRESULT found = type.GetRefTypeInfo(description.hreftype, &referenced);
    if (SUCCEEDED(found)) {
        // MEMBERID_NIL asks for the name of the type itself and not of a member. If this gives no
        // name, name stays null, which freeing accepts.
        referenced->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
        referenced->Release();
    }
    std::string text = "USERDEFINED " + (SUCCEEDED(found) ? bstr_text(name) : result_text(found));
    SysFreeString(name);
    return text;
}

// Every function of the dispatch form of the picture's dual interface, as
// a type-library browser reads them: the inherited ones first.
void function_list_cases(std::FILE* out, IDispatch& picture)
{
    ITypeInfo* type = nullptr;
    const HRESULT got = picture.GetTypeInfo(0, LOCALE_USER_DEFAULT, &type);
    if (FAILED(got)) {
        std::fprintf(out, "TypeInfo of the picture => %s\n", result_text(got).c_str());
        return;
    }
    TYPEATTR* attributes = nullptr;
    // The attributes belong to type and go back through ReleaseTypeAttr before type is released.
    // The function descriptions in the loop follow the same rule.
    if (SUCCEEDED(type->GetTypeAttr(&attributes))) {
        std::fprintf(out, "TypeAttr of the picture => kind %d functions %u flags %s\n",
            static_cast<int>(attributes->typekind), attributes->cFuncs, hex(attributes->wTypeFlags, 4).c_str());
        for (UINT i = 0; i < attributes->cFuncs; ++i) {
            FUNCDESC* function = nullptr;
            const HRESULT described = type->GetFuncDesc(i, &function);
            // A function that cannot be described gets a line with the result code, and the loop
            // goes on to the next.
            if (FAILED(described)) {
                std::fprintf(out, "FuncDesc %u => %s\n", i, result_text(described).c_str());
                continue;
            }
            // Receives the function's name first and then its parameters' names, each a string to
            // free. There is room for 16 in all, and count says how many were filled in.
            BSTR names[16] = {};
            UINT count = 0;
            type->GetNames(function->memid, names, 16, &count);
            // oVft is an offset in bytes, which depends on the size of a pointer. Divided by that
            // size it becomes a slot number, the same in 32-bit and 64-bit builds: 28 / 4 and 56 /
            // 8 are both slot 7.
            std::string text = "memid " + hex(static_cast<uint32_t>(function->memid), 8) + " kind " +
                               number_text(static_cast<int>(function->funckind)) + " invoke " +
                               number_text(static_cast<int>(function->invkind)) + " call " +
                               number_text(static_cast<int>(function->callconv)) + " flags " +
                               hex(function->wFuncFlags, 4) + " slot " +
                               number_text(function->oVft / static_cast<SHORT>(sizeof(void*))) + " optional " +
                               number_text(function->cParamsOpt) + " returns " +
                               typedesc_text(*type, function->elemdescFunc.tdesc) + " (";
            for (SHORT p = 0; p < function->cParams; ++p) {
                const ELEMDESC& parameter = function->lprgelemdescParam[p];
                if (p > 0) {
                    text += ", ";
                }
                text += typedesc_text(*type, parameter.tdesc);
                text += " flags ";
                text += hex(parameter.paramdesc.wParamFlags, 2);
            }
            text += ") names";
            for (UINT n = 0; n < count; ++n) {
                text += ' ';
                text += bstr_text(names[n]);
                SysFreeString(names[n]);
            }
            std::fprintf(out, "FuncDesc %u => %s\n", i, text.c_str());
            // Returned only now, as the text above reads its parameters and types through
            // function.
            type->ReleaseFuncDesc(function);
        }
        type->ReleaseTypeAttr(attributes);
    }
    type->Release();
}

} // namespace

// Runs the groups in a fixed order, so the lines of two runs stand in the same places. Returns
// false when there is no picture, by which time the lines of the first four groups have already
// been written, or when the final flush fails.
bool write_agreement_cases(std::FILE* out, const Sides& sides)
{
    change_type_cases(out);
    by_reference_change_type_cases(out);
    copy_and_clear_cases(out);
    bstr_cases(out);
    IDispatch* picture = sides.new_picture();
    if (picture == nullptr) {
        // Goes to stderr so that it does not mix with the case lines in out.
        std::fprintf(stderr, "no picture to make circles with\n");
        return false;
    }
    dispatch_cases(out, *picture, sides);
    function_list_cases(out, *picture);
    picture->Release();
    // Buffered text may reach the file only here, so the flush is part of the result.
    return std::fflush(out) == 0;
}

} // namespace vellum::agreement
