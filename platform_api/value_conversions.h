#pragma once

// The helpers that convert one automation value to another, as hosts call
// them for currency, dates and decimals, and the calendar form of a date.
// Each converts exactly as VariantChangeTypeEx between the two types does
// (texts under the invariant locale, whatever locale is given) and returns
// its result: S_OK, DISP_E_OVERFLOW beyond the target's range,
// DISP_E_TYPEMISMATCH for a text that is no value of the type, E_INVALIDARG
// for a null pointer. Nothing is written on failure, and a DECIMAL's
// reserved first word is never written, so that a VARIANT's decVal may be
// the result.

#include "vellum/platform_api/variant_types.h"

// A point in time by its calendar fields, as the platform's clock gives it.
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek; // 0 for Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;

// Flag of the text conversions: leave a text's digits to the invariant
// locale whatever the user chose (always so here).
inline constexpr ULONG LOCALE_NOUSEROVERRIDE = 0x80000000;

// Currency, rounded to four decimals, ties to even.
STDAPI VarCyFromR8(DOUBLE value, CY* result);
STDAPI VarCyFromI4(LONG value, CY* result);
STDAPI VarCyFromStr(LPCOLESTR text, LCID locale, ULONG flags, CY* result);
STDAPI VarCyFromDec(const DECIMAL* value, CY* result);
STDAPI VarR8FromCy(CY value, DOUBLE* result);
STDAPI VarI4FromCy(CY value, LONG* result);
// The caller frees the text (SysFreeString).
STDAPI VarBstrFromCy(CY value, LCID locale, ULONG flags, BSTR* result);

// Dates: numbers are days (see DATE), from 1 January 100 (-657434) up to
// the end of 31 December 9999 (2958466, exclusive). Texts read as the
// invariant locale writes them ("12/31/1999 23:59:59", "1999-12-31",
// "23:59", "11:59 PM", "31 December 1999") and are written as
// "MM/dd/yyyy HH:mm:ss", the date or the time alone when the other is
// midnight or 30 December 1899.
STDAPI VarDateFromR8(DOUBLE value, DATE* result);
STDAPI VarDateFromStr(LPCOLESTR text, LCID locale, ULONG flags, DATE* result);
STDAPI VarR8FromDate(DATE value, DOUBLE* result);
STDAPI VarBstrFromDate(DATE value, LCID locale, ULONG flags, BSTR* result);

// Decimals: up to 29 significant digits, rounded beyond them, ties to
// even; a double gives its 15 significant digits.
STDAPI VarDecFromR8(DOUBLE value, DECIMAL* result);
STDAPI VarDecFromI8(LONGLONG value, DECIMAL* result);
STDAPI VarDecFromStr(LPCOLESTR text, LCID locale, ULONG flags, DECIMAL* result);
STDAPI VarDecFromCy(CY value, DECIMAL* result);
STDAPI VarR8FromDec(const DECIMAL* value, DOUBLE* result);
STDAPI VarI8FromDec(const DECIMAL* value, LONGLONG* result);
STDAPI VarBstrFromDec(const DECIMAL* value, LCID locale, ULONG flags, BSTR* result);

// The date of a calendar time, milliseconds and the day of the week
// ignored; FALSE (0) for a field out of its range or a year outside 100 to
// 9999.
STDAPI_(INT) SystemTimeToVariantTime(LPSYSTEMTIME time, DOUBLE* date);
// The calendar time of a date, to the nearest second, its day of the week
// included; FALSE (0) for a date outside the range above.
STDAPI_(INT) VariantTimeToSystemTime(DOUBLE date, SYSTEMTIME* time);
