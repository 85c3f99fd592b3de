/*
 * Gives the conversions one way to read a variant, as a view of its text or as a Number labelled
 * with its kind. Integer kinds also carry their width in bytes, which lets a conversion tell a
 * same-width reinterpretation from a range check.
 */
#include "vellum/platform/values/variant_number.h"

#include "vellum/platform_api/result_codes.h"
#include "vellum/platform_api/sys_string.h"

namespace vellum::platform {

std::u16string_view text_of(const VARIANT& value)
{
    // A null string gives an empty view. The view borrows the variant's buffer and is valid only
    // as long as that string lives.
    return std::u16string_view(value.bstrVal == nullptr ? u"" : value.bstrVal, SysStringLen(value.bstrVal));
}

std::u16string_view read_text_of(const VARIANT& value)
{
    const std::u16string_view text = text_of(value);
    // Without a NUL, find returns npos and the whole text is kept; "12", a NUL and "abc" give
    // "12".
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

std::optional<Number> number_of(const VARIANT& value)
{
    using Kind = Number::Kind;
    switch (value.vt) {
    case VT_CY:
        return Number{Kind::exact, 0, 0, 0, 0, DecimalValue::of_currency(value.cyVal)};
    case VT_DECIMAL:
        if (const auto decimal = DecimalValue::of(value.decVal)) {
            return Number{Kind::exact, 0, 0, 0, 0, *decimal};
        }
        return std::nullopt;
    case VT_DATE:
        return Number{Kind::real, 0, 0, value.date};
    case VT_EMPTY:
        // Zero with a width of 0, which matches no integer type, so it takes the range check and
        // fits them all.
        return Number{Kind::signed_integer};
    case VT_BOOL:
        return Number{Kind::signed_integer, value.boolVal, 0, 0, 2};
    case VT_I1:
        // Plain char may be unsigned, so the cast makes the byte 0xFF read as -1 everywhere.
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
        // Strings end up here too, so callers have to handle VT_BSTR before asking for a number.
        return std::nullopt;
    }
}

} // namespace vellum::platform
