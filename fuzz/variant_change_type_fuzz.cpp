// VariantChangeTypeEx under the invariant locale, from every type the
// platform supports (by value or by reference) to every type, supported or
// not, with any flags; texts are the input's bytes, one a character.
// Laws, besides never crashing: an unsupported target is DISP_E_BADVARTYPE;
// a failure leaves the destination alone, a success gives the type asked
// for; a whole number reaches an integer type of another width exactly
// when it is in range, and then as itself, and one of the same width bit
// for bit; booleans are only VARIANT_TRUE or VARIANT_FALSE, and a
// number is true exactly when it is not zero; every number written as text
// reads back (integers, currencies and decimals exactly, singles to 7
// digits, doubles to 15, dates to the second); a text
// that reads as an integer type reads as the same number as a double,
// rounded half to even.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "fuzz/byte_reader.h"
#include "fuzz/fuzz_check.h"
#include "vellum/platform_api/com.h"

namespace {

using vellum::fuzz::ByteReader;
using vellum::fuzz::check;

constexpr std::array<VARTYPE, 22> supported = {VT_EMPTY, VT_NULL, VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_I8,
    VT_UI8, VT_INT, VT_UINT, VT_R4, VT_R8, VT_CY, VT_DATE, VT_DECIMAL, VT_BOOL, VT_BSTR, VT_DISPATCH, VT_UNKNOWN,
    VT_ERROR};
// Types the platform does not convert to, and nonsense.
constexpr std::array<VARTYPE, 5> unsupported = {VT_VARIANT, VT_RECORD, VT_ARRAY | VT_I4, 15, 0x0FFF};

bool is_integer_type(VARTYPE type)
{
    switch (type) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
        return true;
    default:
        return false;
    }
}

// The whole number an integer variant holds, as a signed and an unsigned
// 64-bit value; exactly one of them is meaningful, as is_signed says.
struct Whole {
    bool is_signed;
    int64_t signed_value;
    uint64_t unsigned_value;
};

Whole whole_of(const VARIANT& value)
{
    switch (value.vt) {
    case VT_I1:
        return {true, static_cast<int8_t>(value.cVal), 0};
    case VT_I2:
        return {true, value.iVal, 0};
    case VT_I4:
        return {true, value.lVal, 0};
    case VT_INT:
        return {true, value.intVal, 0};
    case VT_I8:
        return {true, value.llVal, 0};
    case VT_UI1:
        return {false, 0, value.bVal};
    case VT_UI2:
        return {false, 0, value.uiVal};
    case VT_UI4:
        return {false, 0, value.ulVal};
    case VT_UINT:
        return {false, 0, value.uintVal};
    default:
        return {false, 0, value.ullVal};
    }
}

// Whether w fits in an integer type, by the limits of its width.
bool fits(const Whole& w, VARTYPE type)
{
    const auto in = [&](auto example) {
        using T = decltype(example);
        return w.is_signed ? std::in_range<T>(w.signed_value) : std::in_range<T>(w.unsigned_value);
    };
    switch (type) {
    case VT_I1:
        return in(int8_t{});
    case VT_UI1:
        return in(uint8_t{});
    case VT_I2:
        return in(int16_t{});
    case VT_UI2:
        return in(uint16_t{});
    case VT_I4:
    case VT_INT:
        return in(int32_t{});
    case VT_UI4:
    case VT_UINT:
        return in(uint32_t{});
    case VT_I8:
        return in(int64_t{});
    default:
        return in(uint64_t{});
    }
}

// The bytes of an integer type.
size_t width_of(VARTYPE type)
{
    switch (type) {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_UI2:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
        return 4;
    default:
        return 8;
    }
}

bool same_whole(const Whole& a, const Whole& b)
{
    if (a.is_signed == b.is_signed) {
        return a.is_signed ? a.signed_value == b.signed_value : a.unsigned_value == b.unsigned_value;
    }
    const Whole& s = a.is_signed ? a : b;
    const Whole& u = a.is_signed ? b : a;
    return s.signed_value >= 0 && static_cast<uint64_t>(s.signed_value) == u.unsigned_value;
}

double real_of(const Whole& w)
{
    return w.is_signed ? static_cast<double>(w.signed_value) : static_cast<double>(w.unsigned_value);
}

bool is_zero(const VARIANT& value)
{
    switch (value.vt) {
    case VT_EMPTY:
        return true;
    case VT_BOOL:
        return value.boolVal == VARIANT_FALSE;
    case VT_R4:
        return value.fltVal == 0;
    case VT_R8:
        return value.dblVal == 0;
    case VT_CY:
        return value.cyVal.int64 == 0;
    case VT_DATE:
        return value.date == 0;
    case VT_DECIMAL:
        return value.decVal.Hi32 == 0 && value.decVal.Lo64 == 0;
    default: {
        const Whole w = whole_of(value);
        return w.signed_value == 0 && w.unsigned_value == 0;
    }
    }
}

// The largest double whose 15-digit text does not round past the largest
// double (as on the platform, "1.79769313486232E+308" overflows).
constexpr double largest_double_text = 1.79769313486231e308;

double rounded_half_even(double value) { return value - std::remainder(value, 1.0); }

VARIANT source_of(ByteReader& input, VARTYPE type, std::u16string& text)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = type;
    if (type == VT_BSTR) {
        while (!input.empty()) {
            text += static_cast<char16_t>(input.byte());
        }
        value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    } else if (type == VT_DISPATCH || type == VT_UNKNOWN) {
        value.punkVal = nullptr;
    } else if (type == VT_BOOL) {
        value.boolVal = static_cast<VARIANT_BOOL>(input.number<int16_t>());
    } else if (type == VT_DECIMAL) {
        // Any bytes, scales beyond 28 included, which no conversion accepts.
        value.decVal.signscale = input.number<uint16_t>();
        value.decVal.Hi32 = input.number<uint32_t>();
        value.decVal.Lo64 = input.number<uint64_t>();
        value.vt = VT_DECIMAL;
    } else {
        value.ullVal = input.number<uint64_t>();
    }
    return value;
}

constexpr VARIANT sentinel()
{
    VARIANT v{};
    v.vt = VT_I4;
    v.lVal = 0x5EE1;
    return v;
}

double real_value(const VARIANT& value) { return value.vt == VT_R4 ? value.fltVal : value.dblVal; }

void check_text_round_trip(const VARIANT& source, const VARIANT& text)
{
    VARIANT back;
    VariantInit(&back);
    const HRESULT hr = VariantChangeTypeEx(&back, &text, LOCALE_INVARIANT, 0, source.vt);
    const bool real = source.vt == VT_R4 || source.vt == VT_R8;
    check(hr == S_OK || (real && (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW)), "a number's text reads back");
    if (source.vt == VT_CY) {
        check(back.cyVal.int64 == source.cyVal.int64, "a currency's text reads back exactly");
    } else if (source.vt == VT_DECIMAL) {
        VARIANT again;
        VariantInit(&again);
        check(VariantChangeTypeEx(&again, &back, LOCALE_INVARIANT, 0, VT_BSTR) == S_OK &&
                  std::u16string_view(again.bstrVal) == std::u16string_view(text.bstrVal),
            "a decimal's text reads back as the same number");
        VariantClear(&again);
    } else if (source.vt == VT_DATE) {
        // Written to the second: half a second is 1/172800 of a day. Compared
        // as moments, since a date's time counts forward from its day's
        // midnight even before 1899 (-1.25 is 0.75 days before day 0).
        const auto moment = [](double date) { return std::trunc(date) + std::fabs(date - std::trunc(date)); };
        check(std::fabs(moment(back.date) - moment(source.date)) <= 1.0 / 172800 + 1e-6,
            "a date's text reads back to its second");
    }
    if (hr != S_OK) {
        // Not-a-number and the infinities have texts that are not numbers; the largest doubles round past the range.
        check(!std::isfinite(real_value(source)) || std::fabs(real_value(source)) > largest_double_text,
            "only a number beyond the texts' range fails to read back");
        return;
    }
    if (is_integer_type(source.vt)) {
        check(same_whole(whole_of(source), whole_of(back)), "an integer's text reads back exactly");
    } else if (source.vt == VT_R8 && std::fabs(source.dblVal) <= largest_double_text) {
        check(std::fabs(back.dblVal - source.dblVal) <= 1e-14 * std::fabs(source.dblVal),
            "a double's text has 15 digits");
    } else if (source.vt == VT_R4 && std::isfinite(source.fltVal) && std::fabs(source.fltVal) >= 1.2e-38f) {
        check(std::fabs(back.fltVal - source.fltVal) <= 1e-6f * std::fabs(source.fltVal),
            "a single's text has 7 digits");
    }
    VariantClear(&back);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ByteReader input(data, size);
    const uint8_t choice = input.byte();
    const VARTYPE source_type = supported[choice % supported.size()];
    const bool by_reference = (choice & 0x80) != 0 && source_type != VT_EMPTY && source_type != VT_NULL;
    const uint8_t target_choice = input.byte();
    const bool target_supported = (target_choice & 0x80) == 0;
    const VARTYPE target = target_supported ? supported[target_choice % supported.size()]
                                            : unsupported[target_choice % unsupported.size()];
    const auto flags =
        static_cast<USHORT>(input.byte() & (VARIANT_NOVALUEPROP | VARIANT_ALPHABOOL | VARIANT_LOCALBOOL));
    std::u16string text;
    VARIANT value = source_of(input, source_type, text);

    VARIANT reference;
    VariantInit(&reference);
    reference.vt = static_cast<VARTYPE>(source_type | VT_BYREF);
    reference.byref = source_type == VT_DECIMAL ? static_cast<void*>(&value.decVal) : &value.llVal;
    const VARIANT& source = by_reference ? reference : value;

    VARIANT result = sentinel();
    const HRESULT hr = VariantChangeTypeEx(&result, &source, LOCALE_INVARIANT, flags, target);
    if (!target_supported) {
        check(hr == DISP_E_BADVARTYPE, "an unsupported type is refused");
    }
    if (FAILED(hr)) {
        check(result.vt == VT_I4 && result.lVal == 0x5EE1, "a failure leaves the destination alone");
        // E_INVALIDARG: a decimal's scale beyond 28, a date beyond the calendar as text.
        check(hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW || hr == DISP_E_BADVARTYPE || hr == E_OUTOFMEMORY ||
                  (hr == E_INVALIDARG && (source_type == VT_DECIMAL || source_type == VT_DATE)),
            "a failure is a standard one");
    } else {
        check(result.vt == target, "a success gives the type asked for");
    }

    if (is_integer_type(source_type) && is_integer_type(target) && width_of(source_type) == width_of(target)) {
        check(SUCCEEDED(hr) && std::memcmp(&value.llVal, &result.llVal, width_of(target)) == 0,
            "an integer of the same width converts bit for bit");
    } else if (is_integer_type(source_type) && is_integer_type(target)) {
        check(SUCCEEDED(hr) == fits(whole_of(value), target), "an integer converts exactly when it fits");
        if (SUCCEEDED(hr)) {
            check(same_whole(whole_of(value), whole_of(result)), "an integer converts as itself");
        }
    }
    if (SUCCEEDED(hr) && target == VT_BOOL && source_type == VT_BOOL) {
        check(result.boolVal == value.boolVal, "a boolean changed to a boolean keeps its value");
    } else if (SUCCEEDED(hr) && target == VT_BOOL) {
        check(result.boolVal == VARIANT_TRUE || result.boolVal == VARIANT_FALSE, "a boolean is true or false");
        if (source_type != VT_BSTR && source_type != VT_NULL && source_type != VT_ERROR) {
            check((result.boolVal == VARIANT_TRUE) == !is_zero(value), "a number is true when it is not zero");
        }
    }
    if (SUCCEEDED(hr) && target == VT_BSTR &&
        (is_integer_type(source_type) || source_type == VT_R4 || source_type == VT_R8 || source_type == VT_CY ||
            source_type == VT_DECIMAL || source_type == VT_DATE)) {
        check_text_round_trip(value, result);
    }
    // A hexadecimal or octal text is its bits in an integer's width, not a rounded double.
    if (SUCCEEDED(hr) && source_type == VT_BSTR && is_integer_type(target) && text.find(u'&') == text.npos) {
        VARIANT real;
        VariantInit(&real);
        check(VariantChangeTypeEx(&real, &value, LOCALE_INVARIANT, 0, VT_R8) == S_OK,
            "an integer's text reads as a double");
        check(real_of(whole_of(result)) == rounded_half_even(real.dblVal),
            "a text's integer is its double rounded half to even");
    }
    VariantClear(&result);
    VariantClear(&value);
    return 0;
}
