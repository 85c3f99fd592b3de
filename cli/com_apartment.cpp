/*
 * Leaves the apartment on destruction only if entering it succeeded, so the two COM calls stay
 * paired.
 */
#include "cli/com_apartment.h"

#include "platform/com.h"

namespace vellum::cli {

// S_FALSE, the answer for a thread already in such an apartment, counts as success and needs its
// own CoUninitialize.
ComApartment::ComApartment() noexcept : entered_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComApartment::~ComApartment()
{
    if (entered_) {
        CoUninitialize();
    }
}

} // namespace vellum::cli
