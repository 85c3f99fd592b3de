#include "server/canvas_value.h"

#include <new>

#include "tokens/error_codes.h"

namespace vellum::server {

CanvasValue held_value(com::Variant value)
{
    return HeldVariant{std::make_shared<const com::Variant>(std::move(value))};
}

com::Variant variant_of(const CanvasValue& value)
{
    if (const auto* held = std::any_cast<HeldVariant>(&value)) {
        com::Variant copy;
        if (FAILED(held->variant->copy_to(copy.put()))) {
            throw std::bad_alloc();
        }
        return copy;
    }
    if (const auto* number = std::any_cast<int16_t>(&value)) {
        return com::Variant(*number);
    }
    if (const auto* number = std::any_cast<int32_t>(&value)) {
        return com::Variant(*number);
    }
    if (const auto* number = std::any_cast<float>(&value)) {
        return com::Variant(*number);
    }
    throw errors::type_mismatch_error();
}

CanvasValue core_value_of(const VARIANT& value)
{
    switch (value.vt) {
    case VT_I4:
        return value.lVal;
    case VT_I2:
        return value.iVal;
    case VT_R4:
        return value.fltVal;
    default:
        throw errors::type_mismatch_error();
    }
}

} // namespace vellum::server
