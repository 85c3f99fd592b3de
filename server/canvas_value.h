#pragma once

// Canvas values (shapes/canvas.h) as VARIANTs and back.

#include <utility>

#include "vellum/com/variant.h"
#include "vellum/shapes/canvas.h"

namespace vellum::server {

// A host canvas's own value (what its ForeColor gave), kept untouched
// inside a CanvasValue so that it goes back to the canvas as it came.
struct HeldVariant final : HostValue {
    explicit HeldVariant(com::Variant held) noexcept : variant(std::move(held)) {}

    const com::Variant variant;
};

// A CanvasValue holding value. Throws std::bad_alloc.
CanvasValue held_value(com::Variant value);

// The VARIANT a CanvasValue stands for: a held VARIANT as it was, a 16-bit
// integer as VT_I2, a 32-bit one as VT_I4, a single as VT_R4. Throws the
// type-mismatch error for a host value of any other kind.
com::Variant variant_of(const CanvasValue& value);

// The core value of a VARIANT: VT_I4 as int32_t,
// VT_I2 as int16_t, VT_R4 as float. Throws the type-mismatch error for
// any other type.
CanvasValue core_value_of(const VARIANT& value);

} // namespace vellum::server
