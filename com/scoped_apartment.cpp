/*
 * Balances each successful CoInitializeEx, including S_FALSE on a thread already initialised
 * alike, with one CoUninitialize.
 */
#include "vellum/com/scoped_apartment.h"

#include "vellum/com/system.h"

namespace vellum::com {

ScopedApartment::ScopedApartment() noexcept : entered_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ScopedApartment::~ScopedApartment()
{
    if (entered_) {
        CoUninitialize();
    }
}

} // namespace vellum::com
