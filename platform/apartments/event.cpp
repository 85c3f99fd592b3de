/*
 * Keeps a flag and a list of waiting apartments under one mutex; setting the event wakes the
 * waiters, and each then calls taken to learn whether the signal is its own.
 */
#include "vellum/platform/apartments/event.h"

#include <algorithm>

#include "vellum/platform/apartments/apartment_channel.h"

namespace vellum::platform {

void Event::set()
{
    std::vector<std::shared_ptr<ApartmentChannel>> waiters;
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
        // The copied pointers keep the apartments alive if they are removed meanwhile, so one that
        // has stopped waiting may still be woken.
        waiters = waiters_;
    }
    // Woken without this lock: a waiter looks at the event under it.
    for (const auto& waiter : waiters) {
        waiter->wake();
    }
}

void Event::reset() noexcept
{
    std::lock_guard lock(mutex_);
    signalled_ = false;
}

bool Event::taken() noexcept
{
    std::lock_guard lock(mutex_);
    // Read and reset under one lock, so only one waiter takes an auto-reset signal.
    const bool was_signalled = signalled_;
    if (!manual_reset_) {
        signalled_ = false;
    }
    return was_signalled;
}

void Event::add_waiter(std::shared_ptr<ApartmentChannel> apartment)
{
    std::lock_guard lock(mutex_);
    waiters_.push_back(std::move(apartment));
}

void Event::remove_waiter(const ApartmentChannel* apartment) noexcept
{
    std::lock_guard lock(mutex_);
    const auto found =
        std::find_if(waiters_.begin(), waiters_.end(), [&](const auto& waiter) { return waiter.get() == apartment; });
    // Erases a single entry, so an apartment added twice still waits once.
    if (found != waiters_.end()) {
        waiters_.erase(found);
    }
}

} // namespace vellum::platform
