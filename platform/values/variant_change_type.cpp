#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "conversions/single.h"
#include "platform/values/invariant_text.h"
#include "platform/values/variant_type_checks.h"
#include "platform_api/dispatch.h"
#include "platform_api/result_codes.h"
#include "platform_api/sys_string.h"
#include "platform_api/variant_functions.h"

namespace {

using namespace vellum::platform;

// The value the source holds, VT_BYREF followed: a shallow copy that owns nothing.
HRESULT dereferenced(const VARIANT& source, VARIANT& value)
{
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
    if (!is_supported_variant_type(holder->vt)) {
        return DISP_E_BADVARTYPE;
    }
    value = *holder;
    if ((holder->vt & VT_BYREF) != 0) {
        if (holder->byref == nullptr) {
            return DISP_E_TYPEMISMATCH;
        }
        value.vt = holder->vt & ~VT_BYREF;
        value.llVal = 0;
        std::memcpy(&value.llVal, holder->byref, referenced_size(value.vt));
    }
    return S_OK;
}

std::u16string_view text_of(const VARIANT& value)
{
    return std::u16string_view(value.bstrVal == nullptr ? u"" : value.bstrVal, SysStringLen(value.bstrVal));
}

// The text as the system reads a number or a boolean from it: up to its
// first NUL, as a C string.
std::u16string_view read_text_of(const VARIANT& value)
{
    const std::u16string_view text = text_of(value);
    return text.substr(0, text.find(u'\0'));
}

HRESULT result_of(TextNumber outcome)
{
    switch (outcome) {
    case TextNumber::ok:
        return S_OK;
    case TextNumber::overflow:
        return DISP_E_OVERFLOW;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

struct Number {
    enum class Kind { signed_integer, unsigned_integer, single, real } kind;
    int64_t signed_value = 0;
    uint64_t unsigned_value = 0;
    double real_value = 0;
    // The bytes of an integer source.
    size_t width = 0;
};

// The numeric value of an empty, integer, real or boolean variant.
std::optional<Number> number_of(const VARIANT& value)
{
    using Kind = Number::Kind;
    switch (value.vt) {
    case VT_EMPTY:
        return Number{Kind::signed_integer};
    case VT_BOOL:
        return Number{Kind::signed_integer, value.boolVal, 0, 0, 2};
    case VT_I1:
        return Number{Kind::signed_integer, static_cast<int8_t>(value.cVal), 0, 0, 1};
    case VT_I2:
        return Number{Kind::signed_integer, value.iVal, 0, 0, 2};
    case VT_I4:
        return Number{Kind::signed_integer, value.lVal, 0, 0, 4};
    case VT_INT:
        return Number{Kind::signed_integer, value.intVal, 0, 0, 4};
    case VT_I8:
        return Number{Kind::signed_integer, value.llVal, 0, 0, 8};
    case VT_UI1:
        return Number{Kind::unsigned_integer, 0, value.bVal, 0, 1};
    case VT_UI2:
        return Number{Kind::unsigned_integer, 0, value.uiVal, 0, 2};
    case VT_UI4:
        return Number{Kind::unsigned_integer, 0, value.ulVal, 0, 4};
    case VT_UINT:
        return Number{Kind::unsigned_integer, 0, value.uintVal, 0, 4};
    case VT_UI8:
        return Number{Kind::unsigned_integer, 0, value.ullVal, 0, 8};
    case VT_R4:
        return Number{Kind::single, 0, 0, value.fltVal};
    case VT_R8:
        return Number{Kind::real, 0, 0, value.dblVal};
    default:
        return std::nullopt;
    }
}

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
    const double rounded = rounded_half_even(value);
    // The upper bound is exclusive so that it stays exact for 64-bit types,
    // where max() itself rounds up to a power of two; not-a-number fails both.
    constexpr double lowest = static_cast<double>(std::numeric_limits<Integer>::min());
    constexpr double beyond = static_cast<double>(std::numeric_limits<Integer>::max()) + 1.0;
    if (!(rounded >= lowest && rounded < beyond)) {
        return DISP_E_OVERFLOW;
    }
    result = static_cast<Integer>(rounded);
    return S_OK;
}

template <class Integer>
HRESULT to_integer(const VARIANT& value, Integer& result)
{
    if (value.vt == VT_BSTR) {
        // A whole number is read exactly; only a fraction or an exponent goes through a double.
        if (const auto exact = integer_from_text(read_text_of(value), result)) {
            return result_of(*exact);
        }
        double real = 0;
        const TextNumber outcome = number_from_text(read_text_of(value), real);
        return outcome == TextNumber::ok ? integer_from_real(real, result) : result_of(outcome);
    }
    const auto number = number_of(value);
    if (!number) {
        return DISP_E_TYPEMISMATCH;
    }
    // A boolean keeps its bits in every width, and an integer of the same
    // width but the other signedness is taken bit for bit, as the system
    // does: true is -1 and 0xFFFF..., and -1 as VT_I4 is 0xFFFFFFFF as VT_UI4.
    const bool reinterpreted = value.vt == VT_BOOL || number->width == sizeof(Integer);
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
        return integer_from_real(number->real_value, result);
    }
}

template <class Real>
HRESULT to_real(const VARIANT& value, Real& result)
{
    if (value.vt == VT_BSTR) {
        return result_of(number_from_text(read_text_of(value), result));
    }
    const auto number = number_of(value);
    if (!number) {
        return DISP_E_TYPEMISMATCH;
    }
    switch (number->kind) {
    case Number::Kind::signed_integer:
        result = static_cast<Real>(number->signed_value);
        return S_OK;
    case Number::Kind::unsigned_integer:
        result = static_cast<Real>(number->unsigned_value);
        return S_OK;
    default:
        break;
    }
    if constexpr (std::is_same_v<Real, float>) {
        // A single is already one, infinities and NaN included: nothing to round.
        if (number->kind == Number::Kind::single) {
            result = static_cast<float>(number->real_value);
            return S_OK;
        }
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
        const TextBoolean word = boolean_word(read_text_of(value));
        if (word != TextBoolean::no) {
            result = word == TextBoolean::is_true ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        }
        double real = 0;
        const TextNumber outcome = number_from_text(read_text_of(value), real);
        result = real != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        return result_of(outcome);
    }
    const auto number = number_of(value);
    if (!number) {
        return DISP_E_TYPEMISMATCH;
    }
    const bool is_true = number->signed_value != 0 || number->unsigned_value != 0 || number->real_value != 0;
    result = is_true ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT to_text(const VARIANT& value, USHORT flags, BSTR& result)
{
    std::u16string text;
    if (value.vt == VT_BSTR) {
        text = text_of(value);
    } else if (value.vt == VT_BOOL && (flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL)) != 0) {
        text = value.boolVal != VARIANT_FALSE ? u"True" : u"False";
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
        }
    }
    result = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return result != nullptr ? S_OK : E_OUTOFMEMORY;
}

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
        result->AddRef();
        return S_OK;
    }
    void* converted = nullptr;
    const HRESULT hr = result->QueryInterface(type == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &converted);
    result = static_cast<IUnknown*>(converted);
    return hr == E_NOINTERFACE ? DISP_E_TYPEMISMATCH : hr;
}

HRESULT same_kind(const VARIANT& value, VARTYPE type) { return value.vt == type ? S_OK : DISP_E_TYPEMISMATCH; }

HRESULT converted(const VARIANT& value, USHORT flags, VARTYPE type, VARIANT& result)
{
    result.vt = type;
    // A null object has no value to take, which the system reports as a bad type.
    if (value.vt == VT_DISPATCH && value.pdispVal == nullptr && type != VT_DISPATCH && type != VT_UNKNOWN &&
        type != VT_EMPTY && type != VT_NULL && type != VT_ERROR) {
        return DISP_E_BADVARTYPE;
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
    case VT_BOOL:
        return to_boolean(value, result.boolVal);
    case VT_BSTR:
        return to_text(value, flags, result.bstrVal);
    default:
        return to_object(value, type, result.punkVal);
    }
}

} // namespace

STDAPI VariantChangeTypeEx(VARIANTARG* destination, const VARIANTARG* source, LCID, USHORT flags, VARTYPE type)
{
    if (destination == nullptr || source == nullptr) {
        return E_INVALIDARG;
    }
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
    hr = converted(value, flags, type, result);
    if (FAILED(hr)) {
        return hr;
    }
    // Cleared only now: the destination may be the source itself.
    hr = VariantClear(destination);
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    *destination = result;
    return S_OK;
}

STDAPI VariantChangeType(VARIANTARG* destination, const VARIANTARG* source, USHORT flags, VARTYPE type)
{
    return VariantChangeTypeEx(destination, source, LOCALE_USER_DEFAULT, flags, type);
}
