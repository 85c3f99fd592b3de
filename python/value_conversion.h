#pragma once

// Values between Python and automation, converted here and nowhere else:
// int is VT_I4 (VT_I8 when it does not fit), float VT_R8, bool VT_BOOL,
// str a BSTR (any Unicode, lone surrogates kept), None VT_EMPTY,
// decimal.Decimal VT_DECIMAL, datetime.datetime VT_DATE (to the
// millisecond, which a date holds through its whole range), an automation
// object its IDispatch and any other object an IDispatch that serves it.
// Back, a reference gives the value it points at, VT_CY a Decimal and an
// object a vellum.automation.Dispatch (or the Python object it serves).

#include <pybind11/pybind11.h>

#include <string>
#include <string_view>

#include "vellum/com/variant.h"
#include "vellum/python/text_conversion.h"

namespace vellum::python {

// The VARIANT that value is sent as. Throws TypeError, naming the value's
// type, for a value automation cannot carry or one out of its type's range.
com::Variant variant_of(pybind11::handle value);

// The Python value of a VARIANT, which stays the caller's. Throws TypeError
// for a type that has none here (arrays, records).
pybind11::object python_value_of(const VARIANT& value);

} // namespace vellum::python
