#pragma once

// The one boundary for running out of memory inside the platform's C
// names: no exception may leave them, so each runs its work here.

#include <new>

namespace vellum::platform {

// What work returns, or out_of_memory (E_OUTOFMEMORY, FALSE, ...) when it
// throws std::bad_alloc.
template <class Result, class Work>
Result unless_out_of_memory(Result out_of_memory, Work&& work) noexcept
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return out_of_memory;
    }
}

} // namespace vellum::platform
