/*
 * Each numeric, date or text helper wraps its argument in a Variant, lets VariantChangeTypeEx
 * convert it to the target type and stores one member of the outcome through the caller's pointer.
 * The templates share the null checks and the rule that a failed conversion leaves the caller's
 * result untouched. Locale and flag arguments are accepted but not used, because each conversion
 * runs with LOCALE_INVARIANT and no flags. The two SYSTEMTIME functions at the end use the
 * calendar helpers instead, and report failure as FALSE rather than as an HRESULT.
 */
#include "vellum/platform_api/value_conversions.h"

#include "vellum/com/variant.h"
#include "vellum/platform/values/calendar_date.h"
#include "vellum/platform_api/result_codes.h"
#include "vellum/platform_api/sys_string.h"
#include "vellum/platform_api/variant_functions.h"

namespace {

using vellum::com::Variant;

// The value of source converted to type, stored by store into result; each
// helper is VariantChangeTypeEx between its two types.
template <class Result, class Store>
HRESULT converted(Variant& source, VARTYPE type, Result* result, Store store)
{
    // Tested before any work, so that store can write through result without a check of its own.
    if (result == nullptr) {
        return E_INVALIDARG;
    }
    Variant converted;
    const HRESULT hr = VariantChangeTypeEx(converted.put(), source.get(), LOCALE_INVARIANT, 0, type);
    if (SUCCEEDED(hr)) {
        store(*converted.get(), *result);
    }
    return hr;
}

Variant of_currency(CY value)
{
    Variant made;
    // A CY counts ten-thousandths in an integer: 1.5 arrives here as 15000 and is not rescaled.
    made.get()->cyVal = value;
    made.get()->vt = VT_CY;
    return made;
}

Variant of_decimal(const DECIMAL& value)
{
    Variant made;
    made.get()->decVal = value;
    // The type has to be set after the value: the reserved first word of a DECIMAL lies on the
    // same bytes as vt, so assigning decVal overwrites the type.
    made.get()->vt = VT_DECIMAL;
    return made;
}

Variant of_date(DATE value)
{
    Variant made;
    made.get()->date = value;
    made.get()->vt = VT_DATE;
    return made;
}

// The same from a text, which must not be null.
template <class Result, class Store>
HRESULT converted_text(LPCOLESTR text, VARTYPE type, Result* result, Store store)
{
    if (text == nullptr) {
        return E_INVALIDARG;
    }
    Variant source(text);
    return converted(source, type, result, store);
}

// The same from a decimal, which must not be null.
template <class Result, class Store>
HRESULT converted_decimal(const DECIMAL* value, VARTYPE type, Result* result, Store store)
{
    if (value == nullptr) {
        return E_INVALIDARG;
    }
    Variant source = of_decimal(*value);
    return converted(source, type, result, store);
}

const auto store_currency = [](VARIANT& from, CY& to) { to = from.cyVal; };
// The reserved word stays: a caller may convert into a VARIANT's decVal.
const auto store_decimal = [](VARIANT& from, DECIMAL& to) {
    // Without this, the word copied from the source, VT_DECIMAL, would replace whatever type the
    // caller's VARIANT has at that moment.
    const USHORT reserved = to.wReserved;
    to = from.decVal;
    to.wReserved = reserved;
};
const auto store_date = [](VARIANT& from, DATE& to) { to = from.date; };
const auto store_real = [](VARIANT& from, DOUBLE& to) { to = from.dblVal; };
const auto store_text = [](VARIANT& from, BSTR& to) {
    to = from.bstrVal;
    // The string now belongs to the caller. Resetting the temporary without freeing keeps its
    // later cleanup from releasing that same string.
    VariantInit(&from);
};

} // namespace

STDAPI VarCyFromR8(DOUBLE value, CY* result)
{
    Variant source(value);
    return converted(source, VT_CY, result, store_currency);
}

STDAPI VarCyFromI4(LONG value, CY* result)
{
    Variant source(value);
    return converted(source, VT_CY, result, store_currency);
}

STDAPI VarCyFromStr(LPCOLESTR text, LCID, ULONG, CY* result)
{
    return converted_text(text, VT_CY, result, store_currency);
}

STDAPI VarCyFromDec(const DECIMAL* value, CY* result)
{
    return converted_decimal(value, VT_CY, result, store_currency);
}

STDAPI VarR8FromCy(CY value, DOUBLE* result)
{
    Variant source = of_currency(value);
    return converted(source, VT_R8, result, store_real);
}

STDAPI VarI4FromCy(CY value, LONG* result)
{
    // A currency whose whole part does not fit a LONG fails with DISP_E_OVERFLOW, and the result
    // keeps its old value.
    Variant source = of_currency(value);
    return converted(source, VT_I4, result, [](VARIANT& from, LONG& to) { to = from.lVal; });
}

STDAPI VarBstrFromCy(CY value, LCID, ULONG, BSTR* result)
{
    Variant source = of_currency(value);
    return converted(source, VT_BSTR, result, store_text);
}

STDAPI VarDateFromR8(DOUBLE value, DATE* result)
{
    Variant source(value);
    return converted(source, VT_DATE, result, store_date);
}

STDAPI VarDateFromStr(LPCOLESTR text, LCID, ULONG, DATE* result)
{
    return converted_text(text, VT_DATE, result, store_date);
}

STDAPI VarR8FromDate(DATE value, DOUBLE* result)
{
    // A DATE is itself a double, so the number comes through unchanged: 2.5 stays 2.5.
    Variant source = of_date(value);
    return converted(source, VT_R8, result, store_real);
}

STDAPI VarBstrFromDate(DATE value, LCID, ULONG, BSTR* result)
{
    // A date that has no calendar text makes the conversion fail with E_INVALIDARG.
    Variant source = of_date(value);
    return converted(source, VT_BSTR, result, store_text);
}

STDAPI VarDecFromR8(DOUBLE value, DECIMAL* result)
{
    Variant source(value);
    return converted(source, VT_DECIMAL, result, store_decimal);
}

STDAPI VarDecFromI8(LONGLONG value, DECIMAL* result)
{
    Variant source;
    source.get()->llVal = value;
    source.get()->vt = VT_I8;
    return converted(source, VT_DECIMAL, result, store_decimal);
}

STDAPI VarDecFromStr(LPCOLESTR text, LCID, ULONG, DECIMAL* result)
{
    return converted_text(text, VT_DECIMAL, result, store_decimal);
}

STDAPI VarDecFromCy(CY value, DECIMAL* result)
{
    Variant source = of_currency(value);
    return converted(source, VT_DECIMAL, result, store_decimal);
}

STDAPI VarR8FromDec(const DECIMAL* value, DOUBLE* result)
{
    return converted_decimal(value, VT_R8, result, store_real);
}

STDAPI VarI8FromDec(const DECIMAL* value, LONGLONG* result)
{
    // The conversion treats a decimal as an exact number and reads its whole part as a 64-bit
    // magnitude, so this path has no detour through a double.
    return converted_decimal(value, VT_I8, result, [](VARIANT& from, LONGLONG& to) { to = from.llVal; });
}

STDAPI VarBstrFromDec(const DECIMAL* value, LCID, ULONG, BSTR* result)
{
    return converted_decimal(value, VT_BSTR, result, store_text);
}

STDAPI_(INT) SystemTimeToVariantTime(LPSYSTEMTIME time, DOUBLE* date)
{
    if (time == nullptr || date == nullptr) {
        return FALSE;
    }
    // Neither the milliseconds nor the day of the week are passed on, so they do not affect the
    // date. Fields that date_of refuses give FALSE and leave the date unwritten.
    const auto made =
        vellum::platform::date_of({time->wYear, time->wMonth, time->wDay, time->wHour, time->wMinute, time->wSecond});
    if (!made) {
        return FALSE;
    }
    *date = *made;
    return TRUE;
}

STDAPI_(INT) VariantTimeToSystemTime(DOUBLE date, SYSTEMTIME* time)
{
    // The fields are filled in SYSTEMTIME's own order, in which the day of the week comes before
    // the day of the month; milliseconds are set to 0.
    const auto fields = vellum::platform::calendar_of(date);
    if (time == nullptr || !fields) {
        return FALSE;
    }
    *time = SYSTEMTIME{static_cast<WORD>(fields->year), static_cast<WORD>(fields->month),
        static_cast<WORD>(fields->day_of_week), static_cast<WORD>(fields->day), static_cast<WORD>(fields->hour),
        static_cast<WORD>(fields->minute), static_cast<WORD>(fields->second), 0};
    return TRUE;
}
