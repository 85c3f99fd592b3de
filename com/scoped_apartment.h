#pragma once

#include "vellum/conversions/api.h"

namespace vellum::com {

// Keeps the calling thread in a single-threaded apartment for as long as
// this lives: CoInitializeEx on construction, CoUninitialize on destruction.
// A thread already in an apartment of the other model stays in that one,
// where calls work the same, and is not left by this.
class VELLUM_API ScopedApartment {
public:
    ScopedApartment() noexcept;
    ScopedApartment(const ScopedApartment&) = delete;
    ScopedApartment& operator=(const ScopedApartment&) = delete;
    ~ScopedApartment();

private:
    bool entered_;
};

} // namespace vellum::com
