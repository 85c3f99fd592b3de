/*
 * Converts between VARIANTs and the values a canvas works with: numbers change representation,
 * while a host's own VARIANT travels inside a HeldVariant and is copied out again.
 */
#include "vellum/server/canvas_value.h"

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "vellum/tokens/error_codes.h"

namespace vellum::server {

namespace {

com::Variant copy_of_held(const std::shared_ptr<const HostValue>& value)
{
    // A null pointer also gives null here, so an empty host value fails as a type mismatch, like
    // one of another kind.
    const auto* held = dynamic_cast<const HeldVariant*>(value.get());
    if (held == nullptr) {
        throw errors::type_mismatch_error();
    }
    com::Variant copy;
    if (FAILED(held->variant.copy_to(copy.put()))) {
        throw std::bad_alloc();
    }
    return copy;
}

} // namespace

CanvasValue held_value(com::Variant value) { return std::make_shared<const HeldVariant>(std::move(value)); }

com::Variant variant_of(const CanvasValue& value)
{
    return std::visit(
        [](const auto& held) {
            if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::shared_ptr<const HostValue>>) {
                return copy_of_held(held);
            } else {
                return com::Variant(held);
            }
        },
        value);
}

CanvasValue core_value_of(const VARIANT& value)
{
    // The type must match exactly: VT_BYREF | VT_I4 fails too, so references have to be followed
    // beforehand, as the dispatcher does for VARIANT parameters.
    switch (value.vt) {
    case VT_I4:
        return static_cast<int32_t>(value.lVal);
    case VT_I2:
        return static_cast<int16_t>(value.iVal);
    case VT_R4:
        return static_cast<float>(value.fltVal);
    default:
        throw errors::type_mismatch_error();
    }
}

} // namespace vellum::server
