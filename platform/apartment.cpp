/*
 * Keeps a per-thread count of COM entries and the threading model they share: CoInitializeEx
 * raises the count, CoUninitialize lowers it, and in_apartment tells whether it is above zero.
 */
#include "platform/apartment.h"

#include "platform/apartment_state.h"
#include "platform/error_info.h"
#include "platform/result_codes.h"

namespace {

struct Apartment {
    int entries = 0;
    DWORD model = COINIT_APARTMENTTHREADED;
};

thread_local Apartment apartment;

// Only the threading-model bit of the flags chooses the model.
DWORD model_of(DWORD flags) { return flags & COINIT_APARTMENTTHREADED; }

} // namespace

namespace vellum::platform {

bool in_apartment() { return apartment.entries > 0; }

} // namespace vellum::platform

STDAPI CoInitializeEx(LPVOID, DWORD model)
{
    // The flags are masked before the comparison, so 0x6 counts as 0x2 and matches an
    // apartment-threaded entry.
    if (apartment.entries > 0 && apartment.model != model_of(model)) {
        return RPC_E_CHANGED_MODE;
    }
    apartment.model = model_of(model);
    return apartment.entries++ == 0 ? S_OK : S_FALSE;
}

STDAPI CoInitialize(LPVOID reserved)
{
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

STDAPI_(void) CoUninitialize()
{
    // A call without a matching entry does nothing, so the count cannot fall below zero.
    if (apartment.entries > 0 && --apartment.entries == 0) {
        SetErrorInfo(0, nullptr);
    }
}
