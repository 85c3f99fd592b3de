#pragma once

// What the variant functions share: which types they handle.

#include <cstddef>

#include "platform_api/variant_types.h"

namespace vellum::platform {

// A value type the variant functions handle, without VT_BYREF.
bool is_supported_value_type(VARTYPE type);
// A type a VARIANT may carry: a supported value type, or VT_BYREF of one
// or of VT_VARIANT.
bool is_supported_variant_type(VARTYPE type);
// The bytes that a VT_BYREF of type points to, for a value type that
// is_supported_variant_type accepts behind VT_BYREF.
size_t referenced_size(VARTYPE type);

} // namespace vellum::platform
