#pragma once

// What the variant functions share: which types they handle.

#include <cstddef>

#include "vellum/platform_api/variant_types.h"

namespace vellum::platform {

// A value type the variant functions handle, without VT_BYREF.
bool is_supported_value_type(VARTYPE type);
// A type a VARIANT may carry: a supported value type, or VT_BYREF of one
// or of VT_VARIANT.
bool is_supported_variant_type(VARTYPE type);
// The bytes that a VT_BYREF of type points to, for a value type that
// is_supported_variant_type accepts behind VT_BYREF.
size_t referenced_size(VARTYPE type);
// Where a VT_BYREF to value's own value points: its decVal for a
// DECIMAL, else the start of its value.
void* value_place(VARIANT& value);
// A VARIANT of type whose value is a bitwise copy of what reference points
// to (a DECIMAL fills the whole VARIANT); it owns nothing.
VARIANT value_at(VARTYPE type, const void* reference);
// The bytes of value's value, of its own type, into what reference points
// to; a DECIMAL's reserved first word there is left as it is.
void store_at(const VARIANT& value, void* reference);

} // namespace vellum::platform
