#pragma once

// VariantChangeType's conversions to currency, dates and decimals, from a
// source already dereferenced that is no object.

#include "vellum/platform_api/variant_types.h"

namespace vellum::platform {

// The currency of value: its exact value rounded to four decimals, ties to
// even; DISP_E_OVERFLOW beyond the range, DISP_E_TYPEMISMATCH for a text
// that is no number or a value that has none.
HRESULT to_currency(const VARIANT& value, CY& result);
// The decimal of value: a text's up to 29 significant digits, a double's 15
// and a single's 7, rounded ties to even; the failures as for currency.
HRESULT to_decimal(const VARIANT& value, DECIMAL& result);
// The date of value: a text as date_from_text reads it, a number within
// the calendar's dates (else DISP_E_OVERFLOW).
HRESULT to_date(const VARIANT& value, DATE& result);

} // namespace vellum::platform
