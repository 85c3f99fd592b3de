#pragma once

#include <span>

#include "vellum/com/variant.h"
#include "vellum/platform_api/com.h"

namespace vellum::testing {

// Calls member name of object by name. arguments are in DISPPARAMS order,
// the last argument first; a property put passes its value as the one
// named argument. result and exception may be null. The lookup's failure,
// or Invoke's answer.
HRESULT call_by_name(IDispatch& object, const OLECHAR* name, WORD flags, std::span<vellum::com::Variant> arguments,
    VARIANT* result, EXCEPINFO* exception = nullptr);

} // namespace vellum::testing
