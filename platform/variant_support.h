#pragma once

// What the variant functions share: which types they handle.

#include "platform/variant_types.h"

namespace vellum::platform {

// A value type the variant functions handle, without VT_BYREF.
bool is_supported_value_type(VARTYPE type);
// A type a VARIANT may carry: a supported value type, or VT_BYREF of one
// or of VT_VARIANT.
bool is_supported_variant_type(VARTYPE type);

} // namespace vellum::platform
