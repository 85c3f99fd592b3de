#pragma once

// The one boundary between the core's exceptions and automation results:
// every entry point runs its body through to_hresult, which turns whatever
// the body throws into an HRESULT and the calling thread's error
// information (source and description).

#include <cstdint>
#include <type_traits>
#include <utility>

#include "vellum/com/system.h"

namespace vellum::server {

// The HRESULT of a library error number: a number that already is a
// failure HRESULT (the raised log, a canvas's own result) stays as it is;
// any other number n becomes 0x800A0000 + n.
HRESULT result_of_error_number(int32_t number) noexcept;

// The result of the exception being handled, with the error information
// set for it (cleared where the exception carries none), naming defining,
// the interface that defines the failing member (GUID_NULL outside any).
// Call only inside a catch block.
HRESULT current_exception_result(REFIID defining) noexcept;

// Runs body, a member of interface defining; S_OK, or what body returns
// when it returns an HRESULT, or the failure of what it throws.
template <class Body>
HRESULT to_hresult(REFIID defining, Body&& body) noexcept
{
    try {
        if constexpr (std::is_same_v<std::invoke_result_t<Body>, HRESULT>) {
            return std::forward<Body>(body)();
        } else {
            std::forward<Body>(body)();
            return S_OK;
        }
    } catch (...) {
        return current_exception_result(defining);
    }
}

// The same outside any interface's members.
template <class Body>
HRESULT to_hresult(Body&& body) noexcept
{
    return to_hresult(GUID_NULL, std::forward<Body>(body));
}

// As above for an accessor: E_POINTER for a null out; else *out = body()
// when body succeeds, out untouched when it throws.
template <class Value, class Body>
HRESULT to_hresult(REFIID defining, Value* out, Body&& body) noexcept
{
    if (out == nullptr) {
        return E_POINTER;
    }
    return to_hresult(defining, [&] { *out = std::forward<Body>(body)(); });
}
template <class Value, class Body>
HRESULT to_hresult(Value* out, Body&& body) noexcept
{
    return to_hresult(GUID_NULL, out, std::forward<Body>(body));
}

} // namespace vellum::server
