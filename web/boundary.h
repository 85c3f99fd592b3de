#pragma once

#include <new>
#include <type_traits>

#include <emscripten/val.h>

#include "vellum/tokens/error.h"
#include "vellum/tokens/error_codes.h"
#include "vellum/web/host_error.h"

namespace vellum::web {

// Hands a failure to the JavaScript side, which throws it once the call
// has returned through every C++ frame: an Error of the library as a
// VellumError with its number, source and description, a host's exception
// as it was thrown.
void report_failure(const Error& error);
void report_failure(const HostError& error);

// The one boundary every bound member goes through: body's result, or on
// a failure the failure reported and an empty result. Nothing is thrown
// past it, so no JavaScript exception ever unwinds a C++ frame.
template <typename Body>
auto guarded(Body&& body) noexcept -> decltype(body())
{
    using Result = decltype(body());
    try {
        return body();
    } catch (const Error& error) {
        report_failure(error);
    } catch (const HostError& error) {
        report_failure(error);
    } catch (const std::bad_alloc&) {
        report_failure(errors::out_of_memory_error());
    }
    if constexpr (!std::is_void_v<Result>) {
        return Result{};
    }
}

} // namespace vellum::web
