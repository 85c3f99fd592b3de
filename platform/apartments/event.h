#pragma once

// Event: what an event handle points to. It knows the apartments waiting
// on it, so that setting it wakes them.

#include <memory>
#include <mutex>
#include <vector>

namespace vellum::platform {

class ApartmentChannel;

class Event {
public:
    Event(bool manual_reset, bool signalled) noexcept : manual_reset_(manual_reset), signalled_(signalled) {}

    // Signals and wakes every waiting apartment.
    void set();
    void reset() noexcept;
    // Whether it is signalled; an auto-reset event that is stops being so.
    bool taken() noexcept;

    // The apartment waits on it until remove_waiter (once for each add).
    void add_waiter(std::shared_ptr<ApartmentChannel> apartment);
    void remove_waiter(const ApartmentChannel* apartment) noexcept;

private:
    std::mutex mutex_;
    const bool manual_reset_;
    bool signalled_;
    std::vector<std::shared_ptr<ApartmentChannel>> waiters_;
};

} // namespace vellum::platform
