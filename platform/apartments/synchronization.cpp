/*
 * Implements events, and waiting for them, on top of Event and the apartment's channel. A HANDLE
 * here is simply a pointer to an Event, which CreateEventW allocates and CloseHandle deletes. A
 * wait registers the calling apartment with each event, then lets the channel serve until one
 * event is taken or the deadline passes. Handles must stay open for the whole wait, since the
 * registrations are undone through them at its end.
 */
#include "vellum/platform_api/synchronization.h"

#include <chrono>
#include <new>
#include <optional>
#include <vector>

#include "vellum/platform/apartments/apartment_channel.h"
#include "vellum/platform/apartments/apartment_state.h"
#include "vellum/platform/apartments/event.h"
#include "vellum/platform/out_of_memory.h"
#include "vellum/platform_api/apartment.h"
#include "vellum/platform_api/result_codes.h"

using vellum::platform::ApartmentChannel;
using vellum::platform::Event;

namespace {

Event* event_of(HANDLE handle) { return static_cast<Event*>(handle); }

// The apartment counts as waiting on each event for as long as this lives.
class Waiting {
public:
    // added_ counts the registrations made so far. A constructor that throws gets no destructor
    // call, so the catch block undoes exactly those: if the third add_waiter throws, added_ is 2
    // and the first two are removed.
    Waiting(std::shared_ptr<ApartmentChannel> apartment, const LPHANDLE handles, ULONG count)
        : apartment_(std::move(apartment))
        , handles_(handles)
    {
        try {
            for (; added_ < count; ++added_) {
                event_of(handles_[added_])->add_waiter(apartment_);
            }
        } catch (...) {
            remove();
            throw;
        }
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;
    ~Waiting() { remove(); }

private:
    void remove() noexcept
    {
        for (ULONG i = 0; i < added_; ++i) {
            event_of(handles_[i])->remove_waiter(apartment_.get());
        }
    }

    const std::shared_ptr<ApartmentChannel> apartment_;
    const LPHANDLE handles_;
    ULONG added_ = 0;
};

} // namespace

STDAPI_(HANDLE) CreateEventW(SECURITY_ATTRIBUTES*, BOOL manual_reset, BOOL initial_state, LPCWSTR name)
{
    // Events here are unnamed; any name, even an empty one, gets a null handle.
    if (name != nullptr) {
        return nullptr;
    }
    return new (std::nothrow) Event(manual_reset != FALSE, initial_state != FALSE);
}

STDAPI_(BOOL) SetEvent(HANDLE event)
{
    if (event == nullptr) {
        return FALSE;
    }
    return vellum::platform::unless_out_of_memory(FALSE, [&] {
        event_of(event)->set();
        return TRUE;
    });
}

STDAPI_(BOOL) ResetEvent(HANDLE event)
{
    if (event == nullptr) {
        return FALSE;
    }
    event_of(event)->reset();
    return TRUE;
}

STDAPI_(BOOL) CloseHandle(HANDLE object)
{
    if (object == nullptr) {
        return FALSE;
    }
    delete event_of(object);
    return TRUE;
}

STDAPI CoWaitForMultipleHandles(DWORD flags, DWORD timeout, ULONG count, LPHANDLE handles, LPDWORD index)
{
    // With neither events nor a time limit nothing could end the wait, so that pair is refused. No
    // events with a finite timeout is allowed: it serves the apartment for that time and returns
    // RPC_S_CALLPENDING.
    if (flags != 0 || index == nullptr || (count != 0 && handles == nullptr) || (count == 0 && timeout == INFINITE)) {
        return E_INVALIDARG;
    }
    for (ULONG i = 0; i < count; ++i) {
        if (handles[i] == nullptr) {
            return E_INVALIDARG;
        }
    }
    const auto apartment = vellum::platform::current_apartment();
    if (!apartment) {
        return CO_E_NOTINITIALIZED;
    }
    std::optional<ApartmentChannel::Clock::time_point> deadline;
    if (timeout != INFINITE) {
        deadline = ApartmentChannel::Clock::now() + std::chrono::milliseconds(timeout);
    }
    return vellum::platform::unless_out_of_memory(E_OUTOFMEMORY, [&] {
        const Waiting waiting(apartment, handles, count);
        const bool signalled = apartment->serve_until(
            [&] {
                // Events are tried in array order and the search stops at the first one taken, so
                // the lowest index is reported and later events are not asked. Without a taken
                // event, *index is not written.
                for (ULONG i = 0; i < count; ++i) {
                    if (event_of(handles[i])->taken()) {
                        *index = i;
                        return true;
                    }
                }
                return false;
            },
            deadline);
        return signalled ? S_OK : RPC_S_CALLPENDING;
    });
}
