/*
 * A conversion first follows the source's references to a borrowed value, then builds the target
 * in a separate result, and only then clears and overwrites the destination. The target type picks
 * the routine; numeric ones read the source either as text or as a Number that remembers its kind
 * and width. An object asked for a plain value is replaced by its default member, which goes
 * through the same steps again to a limited depth. A conversion that fails therefore leaves the
 * destination as it was.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "vellum/com/variant.h"
#include "vellum/conversions/nearest_single.h"
#include "vellum/platform/values/calendar_date.h"
#include "vellum/platform/values/currency_date_decimal.h"
#include "vellum/platform/values/decimal_value.h"
#include "vellum/platform/values/invariant_text.h"
#include "vellum/platform/values/variant_number.h"
#include "vellum/platform/values/variant_type_checks.h"
#include "vellum/platform_api/dispatch.h"
#include "vellum/platform_api/result_codes.h"
#include "vellum/platform_api/sys_string.h"
#include "vellum/platform_api/variant_functions.h"

namespace {

using namespace vellum::platform;

// The value the source holds, VT_BYREF followed: a shallow copy that owns nothing.
HRESULT dereferenced(const VARIANT& source, VARIANT& value)
{
    // At most two steps are followed: a reference to a VARIANT, and then that VARIANT's own
    // reference to, say, a VT_I4. A VARIANT reference that leads to another one is refused.
    const VARIANT* holder = &source;
    if (holder->vt == (VT_BYREF | VT_VARIANT)) {
        if (holder->pvarVal == nullptr) {
            return DISP_E_TYPEMISMATCH;
        }
        holder = holder->pvarVal;
        if (holder->vt == (VT_BYREF | VT_VARIANT)) {
            return DISP_E_BADVARTYPE;
        }
    }
    // An array is no value of any other type; the platform converts no arrays.
    if ((holder->vt & VT_ARRAY) != 0 && is_supported_value_type(holder->vt & ~(VT_ARRAY | VT_BYREF))) {
        return DISP_E_TYPEMISMATCH;
    }
    // This has to follow the array test, because the check also refuses arrays and would report
    // them as DISP_E_BADVARTYPE instead of a mismatch.
    if (!is_supported_variant_type(holder->vt)) {
        return DISP_E_BADVARTYPE;
    }
    if ((holder->vt & VT_BYREF) != 0) {
        if (holder->byref == nullptr) {
            return DISP_E_TYPEMISMATCH;
        }
        value = value_at(holder->vt & ~VT_BYREF, holder->byref);
    } else {
        // Strings and objects are shared with the source here, so the copy must not be cleared and
        // must not outlive it.
        value = *holder;
    }
    return S_OK;
}

// Rounds to the nearest whole number, with ties going to the even one: 2.5 gives 2, 3.5 gives 4
// and -2.5 gives -2. For -2.5 the floor is -3 and the fraction 0.5; fmod(-3, 2) is -1, which is
// not zero, so one is added. Not-a-number and the infinities come back unchanged.
double rounded_half_even(double value)
{
    double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        whole += 1.0;
    }
    return whole;
}

template <class Integer>
HRESULT integer_from_real(double value, Integer& result)
{
    // The range is tested after rounding, so for an 8-bit unsigned target 255.4 becomes 255 and
    // fits, 255.5 becomes 256 and overflows, and -0.5 becomes 0 and fits.
    const double rounded = rounded_half_even(value);
    // The upper bound is exclusive so that it stays exact for 64-bit types,
    // where max() itself rounds up to a power of two; not-a-number fails both.
    constexpr double lowest = static_cast<double>(std::numeric_limits<Integer>::min());
    // For int8_t this is 128. For int64_t, max() converts to 2^63 and the added 1.0 is lost in
    // rounding, so the bound stays 2^63.
    constexpr double beyond = static_cast<double>(std::numeric_limits<Integer>::max()) + 1.0;
    if (!(rounded >= lowest && rounded < beyond)) {
        return DISP_E_OVERFLOW;
    }
    result = static_cast<Integer>(rounded);
    return S_OK;
}

template <class Integer>
HRESULT integer_from_magnitude(bool negative, uint64_t magnitude, Integer& result)
{
    constexpr uint64_t most_negative = uint64_t{1} << 63;
    if (negative) {
        // The magnitude 2^63 needs its own case, since it has no positive int64_t that could be
        // negated.
        const int64_t whole = magnitude == most_negative ? INT64_MIN : -static_cast<int64_t>(magnitude);
        // The magnitude is compared as well as the range, because a larger one wraps in the cast:
        // 2^64 - 1 becomes -1, is negated to 1 and would otherwise pass as a valid result.
        if (magnitude > most_negative || !std::in_range<Integer>(whole)) {
            return DISP_E_OVERFLOW;
        }
        result = static_cast<Integer>(whole);
        return S_OK;
    }
    if (!std::in_range<Integer>(magnitude)) {
        return DISP_E_OVERFLOW;
    }
    result = static_cast<Integer>(magnitude);
    return S_OK;
}

// Whole numbers are read as an exact 64-bit magnitude, so large ones lose no digits to a double.
// Only when whole_magnitude gives no outcome is the text read as a real and rounded, as "2.5" is
// to 2.
template <class Integer>
HRESULT integer_from_text(const NumberText& number, Integer& result)
{
    uint64_t magnitude = 0;
    const auto exact = whole_magnitude(number, magnitude);
    if (!exact) {
        // A fraction or an exponent goes through a double.
        double real = 0;
        const TextNumber outcome = real_from_text(number, real);
        return outcome == TextNumber::ok ? integer_from_real(real, result) : result_of(outcome);
    }
    if (*exact != TextNumber::ok) {
        return result_of(*exact);
    }
    // "&HFFFF" is the 16 bits it writes: -1 as a 16-bit integer.
    using Bits = std::make_unsigned_t<Integer>;
    // The target's width decides the meaning: "&HFFFF" is -1 for VT_I2 but 65535 for VT_I4. Digits
    // wider than the target fall through to the range check, so "&H10000" overflows a 16-bit
    // integer.
    if (number.radix && magnitude <= std::numeric_limits<Bits>::max()) {
        result = static_cast<Integer>(static_cast<Bits>(magnitude));
        return S_OK;
    }
    return integer_from_magnitude(number.negative, magnitude, result);
}

template <class Integer>
HRESULT to_integer(const VARIANT& value, Integer& result)
{
    if (value.vt == VT_BSTR) {
        const auto number = number_text_of(read_text_of(value));
        return number ? integer_from_text(*number, result) : DISP_E_TYPEMISMATCH;
    }
    const auto number = number_of(value);
    if (!number) {
        return DISP_E_TYPEMISMATCH;
    }
    // Currency and decimal are handled first and exactly. A whole part that cannot be given as a
    // 64-bit magnitude counts as overflow, not as a type mismatch.
    if (number->kind == Number::Kind::exact) {
        const auto whole = number->exact.whole();
        return whole ? integer_from_magnitude(whole->first, whole->second, result) : DISP_E_OVERFLOW;
    }
    // A boolean keeps its bits in every width, and an integer of the same
    // width but the other signedness is taken bit for bit, as the system
    // does: true is -1 and 0xFFFF..., and -1 as VT_I4 is 0xFFFFFFFF as VT_UI4.
    const bool reinterpreted = value.vt == VT_BOOL || number->width == sizeof(Integer);
    // Without a match in width the value is range-checked further down: -1 as VT_I2 overflows
    // VT_UI4, although -1 as VT_I4 is accepted.
    if (reinterpreted && number->kind == Number::Kind::signed_integer) {
        result = static_cast<Integer>(number->signed_value);
        return S_OK;
    }
    if (reinterpreted && number->kind == Number::Kind::unsigned_integer) {
        result = static_cast<Integer>(number->unsigned_value);
        return S_OK;
    }
    switch (number->kind) {
    case Number::Kind::signed_integer:
        if (!std::in_range<Integer>(number->signed_value)) {
            return DISP_E_OVERFLOW;
        }
        result = static_cast<Integer>(number->signed_value);
        return S_OK;
    case Number::Kind::unsigned_integer:
        if (!std::in_range<Integer>(number->unsigned_value)) {
            return DISP_E_OVERFLOW;
        }
        result = static_cast<Integer>(number->unsigned_value);
        return S_OK;
    default:
        // Singles, doubles and dates arrive here and are rounded half to even.
        return integer_from_real(number->real_value, result);
    }
}

template <class Real>
HRESULT to_real(const VARIANT& value, Real& result)
{
    if (value.vt == VT_BSTR) {
        const auto number = number_text_of(read_text_of(value));
        return number ? result_of(real_from_text(*number, result)) : DISP_E_TYPEMISMATCH;
    }
    const auto number = number_of(value);
    if (!number) {
        return DISP_E_TYPEMISMATCH;
    }
    switch (number->kind) {
    case Number::Kind::signed_integer:
        // Integers too long for the target's precision are rounded, not refused: 9007199254740993
        // becomes 9007199254740992 as a double.
        result = static_cast<Real>(number->signed_value);
        return S_OK;
    case Number::Kind::unsigned_integer:
        result = static_cast<Real>(number->unsigned_value);
        return S_OK;
    case Number::Kind::exact:
        // No decimal reaches the single range's end.
        result = static_cast<Real>(number->exact.real());
        return S_OK;
    default:
        break;
    }
    if constexpr (std::is_same_v<Real, float>) {
        // A single is already one, infinities and NaN included: nothing to round.
        if (number->kind == Number::Kind::single) {
            // The single was widened to a double when it was read, so casting it back gives the
            // same value.
            result = static_cast<float>(number->real_value);
            return S_OK;
        }
        // A double or a date may lie beyond the range of a single; when there is no nearest
        // single, the result is overflow, not infinity.
        const std::optional<float> single = vellum::nearest_single(number->real_value);
        if (!single) {
            return DISP_E_OVERFLOW;
        }
        result = *single;
    } else {
        result = number->real_value;
    }
    return S_OK;
}

HRESULT to_boolean(const VARIANT& value, VARIANT_BOOL& result)
{
    // A boolean is copied as it is, even one that is neither -1 nor 0.
    if (value.vt == VT_BOOL) {
        result = value.boolVal;
        return S_OK;
    }
    if (value.vt == VT_BSTR) {
        // Words are tried before numbers, and text that is neither is a type mismatch.
        const TextBoolean word = boolean_word(read_text_of(value));
        if (word != TextBoolean::no) {
            result = word == TextBoolean::is_true ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        }
        const auto number = number_text_of(read_text_of(value));
        if (!number) {
            return DISP_E_TYPEMISMATCH;
        }
        double real = 0;
        const TextNumber outcome = real_from_text(*number, real);
        // Set even when reading the number failed; the error returned next tells the caller to
        // discard it.
        result = real != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        return result_of(outcome);
    }
    const auto number = number_of(value);
    if (!number) {
        return DISP_E_TYPEMISMATCH;
    }
    // An exact number is tested as such, not through a double. An empty variant counts as zero and
    // gives false, while not-a-number is not zero and gives true.
    result = number->is_zero() ? VARIANT_FALSE : VARIANT_TRUE;
    return S_OK;
}

// Creates a new string that the receiver must free. An empty variant gives an empty string, and a
// boolean without either text flag is written as its number, so true becomes "-1".
HRESULT to_text(const VARIANT& value, USHORT flags, BSTR& result)
{
    std::u16string text;
    if (value.vt == VT_BSTR) {
        // The full text is taken here, not the part before the first NUL that number reading uses,
        // so a string converted to a string keeps its embedded NULs.
        text = text_of(value);
    } else if (value.vt == VT_BOOL && (flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL)) != 0) {
        text = value.boolVal != VARIANT_FALSE ? u"True" : u"False";
    } else if (value.vt == VT_DATE) {
        const auto date = date_text(value.date);
        if (!date) {
            return E_INVALIDARG;
        }
        text = *date;
    } else if (value.vt != VT_EMPTY) {
        const auto number = number_of(value);
        if (!number) {
            return DISP_E_TYPEMISMATCH;
        }
        switch (number->kind) {
        case Number::Kind::signed_integer:
            text = integer_text(number->signed_value);
            break;
        case Number::Kind::unsigned_integer:
            text = integer_text(number->unsigned_value);
            break;
        case Number::Kind::single:
            text = real_text(value.fltVal, 7);
            break;
        case Number::Kind::real:
            text = real_text(number->real_value, 15);
            break;
        case Number::Kind::exact:
            text = number->exact.text();
            break;
        }
    }
    // The length is passed explicitly, which carries embedded NULs over into the new string.
    result = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return result != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The result holds a reference of its own, since the value is only borrowed from the source. A
// null object converts to a null object of either interface type and succeeds.
HRESULT to_object(const VARIANT& value, VARTYPE type, IUnknown*& result)
{
    if (value.vt != VT_DISPATCH && value.vt != VT_UNKNOWN) {
        return DISP_E_TYPEMISMATCH;
    }
    result = value.punkVal;
    if (result == nullptr) {
        return S_OK;
    }
    if (value.vt == type) {
        // No interface is queried when the type stays the same, so the reference has to be added
        // by hand.
        result->AddRef();
        return S_OK;
    }
    void* converted = nullptr;
    // A successful QueryInterface has already added the reference for the caller, so another
    // AddRef here would leak the object.
    const HRESULT hr = result->QueryInterface(type == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &converted);
    result = static_cast<IUnknown*>(converted);
    return hr == E_NOINTERFACE ? DISP_E_TYPEMISMATCH : hr;
}

HRESULT same_kind(const VARIANT& value, VARTYPE type) { return value.vt == type ? S_OK : DISP_E_TYPEMISMATCH; }

// Whether a conversion to type reads an object's value, its default member's.
bool takes_a_value(VARTYPE type)
{
    // For the excluded types the object itself is judged: it can be dropped to VT_EMPTY or VT_NULL
    // without calling into it.
    return type != VT_DISPATCH && type != VT_UNKNOWN && type != VT_EMPTY && type != VT_NULL && type != VT_ERROR;
}

// How deep default values may nest: an object's value may be another object.
constexpr int deepest_value = 8;

HRESULT converted(const VARIANT& value, LCID locale, USHORT flags, VARTYPE type, VARIANT& result, int depth = 0);

// The value of object's default member (DISPID_VALUE), converted to type.
HRESULT converted_default_value(IDispatch& object, LCID locale, USHORT flags, VARTYPE type, VARIANT& result, int depth)
{
    // The depth starts at 0, so eight default members may be read in a row. This also ends the
    // recursion for an object whose default value is itself.
    if ((flags & VARIANT_NOVALUEPROP) != 0 || depth == deepest_value) {
        return DISP_E_TYPEMISMATCH;
    }
    // Owns what the object returns. The inner value below only borrows from it, so it has to stay
    // alive until the nested conversion is done.
    vellum::com::Variant got;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (FAILED(
            object.Invoke(DISPID_VALUE, IID_NULL, locale, DISPATCH_PROPERTYGET, &none, got.put(), nullptr, nullptr))) {
        return DISP_E_TYPEMISMATCH;
    }
    VARIANT inner;
    // The member may hand back a reference, which is followed by the same rules as the original
    // source.
    const HRESULT hr = dereferenced(got.value(), inner);
    return FAILED(hr) ? hr : converted(inner, locale, flags, type, result, depth + 1);
}

HRESULT converted(const VARIANT& value, LCID locale, USHORT flags, VARTYPE type, VARIANT& result, int depth)
{
    // The type is set before any value exists, so after a failure the result must be discarded,
    // not cleared: converting a VT_I4 to VT_DISPATCH fails with punkVal never set, and clearing
    // would release a stray pointer.
    result.vt = type;
    if (value.vt == VT_DISPATCH && takes_a_value(type)) {
        // A null object has no value to take, which the system reports as a bad type.
        return value.pdispVal == nullptr ? DISP_E_BADVARTYPE
                                         : converted_default_value(*value.pdispVal, locale, flags, type, result, depth);
    }
    // No DECIMAL has a scale beyond 28: such bytes are no value to convert.
    if (value.vt == VT_DECIMAL && value.decVal.scale > 28 && takes_a_value(type) && type != VT_DECIMAL) {
        // A decimal target is exempt because it copies the bytes as they are; targets such as
        // VT_EMPTY and VT_NULL do not read the number at all.
        return E_INVALIDARG;
    }
    switch (type) {
    case VT_EMPTY:
        // Any value can be dropped but a null or an error, which say
        // something of their own.
        return value.vt == VT_NULL || value.vt == VT_ERROR ? DISP_E_TYPEMISMATCH : S_OK;
    case VT_NULL:
        return value.vt == VT_ERROR ? DISP_E_TYPEMISMATCH : S_OK;
    case VT_ERROR:
        result.scode = value.scode;
        return same_kind(value, type);
    case VT_I1: {
        // The local gives the template a true integer type, with the range -128 to 127;
        // std::in_range does not accept plain char.
        int8_t integer = 0;
        const HRESULT hr = to_integer(value, integer);
        result.cVal = static_cast<CHAR>(integer);
        return hr;
    }
    case VT_UI1:
        return to_integer(value, result.bVal);
    case VT_I2:
        return to_integer(value, result.iVal);
    case VT_UI2:
        return to_integer(value, result.uiVal);
    case VT_I4:
        return to_integer(value, result.lVal);
    case VT_UI4:
        return to_integer(value, result.ulVal);
    case VT_INT:
        return to_integer(value, result.intVal);
    case VT_UINT:
        return to_integer(value, result.uintVal);
    case VT_I8:
        return to_integer(value, result.llVal);
    case VT_UI8:
        return to_integer(value, result.ullVal);
    case VT_R4:
        return to_real(value, result.fltVal);
    case VT_R8:
        return to_real(value, result.dblVal);
    case VT_CY:
        return to_currency(value, result.cyVal);
    case VT_DATE:
        if (value.vt == VT_DATE) {
            // The same type: the value as it is, even beyond the calendar.
            result.date = value.date;
            return S_OK;
        }
        return to_date(value, result.date);
    case VT_DECIMAL:
        if (value.vt == VT_DECIMAL) {
            // The whole VARIANT is copied, so the type comes along with the decimal that shares
            // its first bytes.
            result = value;
            return S_OK;
        }
        {
            DECIMAL decimal{};
            const HRESULT hr = to_decimal(value, decimal);
            result.decVal = decimal;
            // Assigning decVal has just overwritten the type with the decimal's reserved word, so
            // it is set again.
            result.vt = VT_DECIMAL;
            return hr;
        }
    case VT_BOOL:
        return to_boolean(value, result.boolVal);
    case VT_BSTR:
        return to_text(value, flags, result.bstrVal);
    default:
        // Only VT_DISPATCH and VT_UNKNOWN arrive here, because VariantChangeTypeEx has already
        // refused unsupported target types.
        return to_object(value, type, result.punkVal);
    }
}

} // namespace

STDAPI VariantChangeTypeEx(VARIANTARG* destination, const VARIANTARG* source, LCID locale, USHORT flags, VARTYPE type)
{
    if (destination == nullptr || source == nullptr) {
        return E_INVALIDARG;
    }
    // By-reference and array types are not value types, so they are refused as targets before the
    // source is read.
    if (!is_supported_value_type(type)) {
        return DISP_E_BADVARTYPE;
    }
    VARIANT value;
    HRESULT hr = dereferenced(*source, value);
    if (FAILED(hr)) {
        return hr;
    }
    VARIANT result;
    VariantInit(&result);
    hr = converted(value, locale, flags, type, result);
    if (FAILED(hr)) {
        return hr;
    }
    // Cleared only now: the destination may be the source itself.
    hr = VariantClear(destination);
    if (FAILED(hr)) {
        // Clearing fails when the destination holds an unsupported type. The new result has no
        // owner then, so its string or object is released here.
        VariantClear(&result);
        return hr;
    }
    *destination = result;
    // The plain assignment hands over any string or object reference, so the local result must not
    // be cleared afterwards.
    return S_OK;
}

STDAPI VariantChangeType(VARIANTARG* destination, const VARIANTARG* source, USHORT flags, VARTYPE type)
{
    // The locale matters only when an object's default member is invoked; the conversions of plain
    // values do not take one.
    return VariantChangeTypeEx(destination, source, LOCALE_USER_DEFAULT, flags, type);
}
