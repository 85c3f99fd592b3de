/*
 * Gives each thread a counted COM apartment with a channel through which other threads reach it.
 * The first CoInitializeEx creates the channel, and current_apartment hands it out until the last
 * CoUninitialize, or the end of the thread, closes it. On both paths the channel is closed before
 * its marshal data is forgotten.
 */
#include "vellum/platform_api/apartment.h"

#include "vellum/platform/apartments/apartment_channel.h"
#include "vellum/platform/apartments/apartment_state.h"
#include "vellum/platform/apartments/marshal_data.h"
#include "vellum/platform/out_of_memory.h"
#include "vellum/platform_api/error_info.h"
#include "vellum/platform_api/result_codes.h"

namespace {

using vellum::platform::ApartmentChannel;

struct Apartment {
    Apartment() = default;
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;
    // A thread that ends inside its apartment leaves it, so that what it
    // handed out is released and what it holds elsewhere is given back.
    ~Apartment()
    {
        // Null once the last CoUninitialize has moved the channel out, so a channel is not closed
        // twice.
        if (channel) {
            channel->close();
            vellum::platform::forget_marshal_data_of(*channel);
        }
    }

    int entries = 0;
    DWORD model = COINIT_APARTMENTTHREADED;
    std::shared_ptr<ApartmentChannel> channel;
};

thread_local Apartment apartment;

// Only the threading-model bit of the flags chooses the model.
DWORD model_of(DWORD flags) { return flags & COINIT_APARTMENTTHREADED; }

} // namespace

namespace vellum::platform {

bool in_apartment() { return apartment.entries > 0; }

std::shared_ptr<ApartmentChannel> current_apartment() { return apartment.channel; }

} // namespace vellum::platform

STDAPI CoInitializeEx(LPVOID, DWORD model)
{
    if (apartment.entries > 0 && apartment.model != model_of(model)) {
        return RPC_E_CHANGED_MODE;
    }
    if (apartment.entries == 0) {
        const HRESULT made = vellum::platform::unless_out_of_memory(E_OUTOFMEMORY, [] {
            apartment.channel = std::make_shared<ApartmentChannel>();
            return S_OK;
        });
        // Returns before the entry is counted, so a thread whose channel could not be made is
        // still outside an apartment and may try again.
        if (FAILED(made)) {
            return made;
        }
    }
    apartment.model = model_of(model);
    return apartment.entries++ == 0 ? S_OK : S_FALSE;
}

STDAPI CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

STDAPI_(void) CoUninitialize()
{
    if (apartment.entries > 0 && --apartment.entries == 0) {
        // Moved out first, so current_apartment() is already null while close() runs, and the
        // local keeps the channel alive through both steps.
        const auto ended = std::move(apartment.channel);
        ended->close();
        vellum::platform::forget_marshal_data_of(*ended);
        // Comes last, so that error information set during the releases above is cleared too.
        SetErrorInfo(0, nullptr);
    }
}
