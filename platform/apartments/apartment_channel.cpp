/*
 * Runs work sent by other threads on an apartment's owner thread, and keeps object identity across
 * apartments. Objects going out are recorded by their IUnknown, so that one object has one id and
 * one count; proxies for objects coming in are found by the target channel and the id there. Other
 * threads change this state under the mutex and signal the owner, which drains the queue in
 * serve_until. Foreign code such as tasks and destructors runs with the mutex free.
 */
#include "vellum/platform/apartments/apartment_channel.h"

#include <vector>

#include "vellum/platform/apartments/dispatch_proxy.h"

namespace vellum::platform {

ApartmentChannel::ApartmentChannel() : owner_(std::this_thread::get_id()) {}

ApartmentChannel::~ApartmentChannel() = default;

bool ApartmentChannel::on_owner_thread() const noexcept { return std::this_thread::get_id() == owner_; }

bool ApartmentChannel::post(Task task)
{
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            return false;
        }
        tasks_.push_back(std::move(task));
        ++wakes_;
    }
    woken_.notify_one();
    return true;
}

void ApartmentChannel::wake() noexcept
{
    {
        std::lock_guard lock(mutex_);
        ++wakes_;
    }
    woken_.notify_one();
}

bool ApartmentChannel::serve_until(const std::function<bool()>& done, std::optional<Clock::time_point> deadline)
{
    for (;;) {
        uint64_t seen = 0;
        {
            std::lock_guard lock(mutex_);
            // Taken before the queue runs and done() is asked, so a wake that arrives in between
            // makes the count differ and the wait does not sleep through it.
            seen = wakes_;
        }
        run_queued();
        if (done()) {
            return true;
        }
        std::unique_lock lock(mutex_);
        const auto woken = [&] { return !tasks_.empty() || wakes_ != seen; };
        if (!deadline) {
            woken_.wait(lock, woken);
        } else if (!woken_.wait_until(lock, *deadline, woken)) {
            // Time is up with nothing new. done() is asked once more, without the lock, as it may
            // use the channel.
            lock.unlock();
            return done();
        }
    }
}

void ApartmentChannel::run_queued()
{
    for (;;) {
        // Lives for one round, so the task and what it captured are destroyed before the next one
        // starts, and outside the lock.
        Task task;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty()) {
                return;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task(true);
    }
}

std::optional<uint64_t> ApartmentChannel::exported(const com::ComPtr<IUnknown>& object)
{
    // COM answers a query for IUnknown with the same pointer whichever interface is asked, so this
    // pointer can be compared. Declared before the lock, it gives back an unstored reference only
    // after the mutex is free.
    com::ComPtr<IUnknown> identity = object.query<IUnknown>();
    std::lock_guard lock(mutex_);
    if (closed_) {
        return std::nullopt;
    }
    // A first object gets id 1; exported again, it returns 1 with a count of 2 and then needs two
    // release_export calls. Handed out anew after those, it gets a higher id.
    if (const auto found = export_ids_.find(identity.get()); found != export_ids_.end()) {
        ++exports_.at(found->second).references;
        return found->second;
    }
    const uint64_t id = next_export_++;
    // The key is a plain pointer, valid because the entry in exports_ holds a reference. It has to
    // be read before the next line moves identity away.
    export_ids_.emplace(identity.get(), id);
    exports_.emplace(id, Export{std::move(identity), 1});
    return id;
}

bool ApartmentChannel::add_export_reference(uint64_t id)
{
    std::lock_guard lock(mutex_);
    const auto found = exports_.find(id);
    if (closed_ || found == exports_.end()) {
        return false;
    }
    ++found->second.references;
    return true;
}

void ApartmentChannel::release_export(uint64_t id) noexcept
{
    // Released after the lock, so that what the object's destructor does
    // may reach this channel again.
    com::ComPtr<IUnknown> last;
    {
        std::lock_guard lock(mutex_);
        const auto found = exports_.find(id);
        if (closed_ || found == exports_.end() || --found->second.references != 0) {
            return;
        }
        // Must come before the move, which takes away the pointer used as the key. A leftover key
        // could match a later object at the same address and lead to an id that is gone.
        export_ids_.erase(found->second.object.get());
        last = std::move(found->second.object);
        exports_.erase(found);
        if (!on_owner_thread()) {
            // Queued under the same lock that saw the channel open, so the
            // owner either runs it or refuses it in close(); both release
            // the object on the owner's thread.
            tasks_.push_back([object = std::move(last)](bool) mutable { object.reset(); });
            ++wakes_;
        }
    }
    woken_.notify_one();
}

com::ComPtr<IUnknown> ApartmentChannel::exported_object(uint64_t id) const
{
    std::lock_guard lock(mutex_);
    const auto found = exports_.find(id);
    return found == exports_.end() ? com::ComPtr<IUnknown>() : found->second.object;
}

ApartmentChannel::ProxyKey ApartmentChannel::key_of(const DispatchProxy& proxy) noexcept
{
    return {proxy.target()->apartment().get(), proxy.target()->id()};
}

com::ComPtr<IDispatch> ApartmentChannel::held_proxy(const ApartmentChannel& target, uint64_t id)
{
    com::ComPtr<IDispatch> held;
    std::lock_guard lock(mutex_);
    const auto found = proxies_.find({&target, id});
    // A proxy whose last reference is going is no longer handed out.
    if (found != proxies_.end() && found->second->try_add_ref()) {
        // proxies_ holds plain pointers without references, so the one just gained by try_add_ref
        // is passed to the ComPtr, which must not add another.
        held.attach(found->second);
    }
    return held;
}

void ApartmentChannel::hold_proxy(DispatchProxy& proxy)
{
    std::lock_guard lock(mutex_);
    // Assignment replaces an entry whose proxy is being destroyed but has not yet called
    // forget_proxy; emplace would keep the old pointer.
    proxies_[key_of(proxy)] = &proxy;
}

void ApartmentChannel::forget_proxy(const DispatchProxy& proxy) noexcept
{
    std::lock_guard lock(mutex_);
    const auto found = proxies_.find(key_of(proxy));
    // A newer proxy may have taken over this key in the meantime, so the entry goes only if it is
    // still this proxy's own.
    if (found != proxies_.end() && found->second == &proxy) {
        proxies_.erase(found);
    }
}

void ApartmentChannel::close()
{
    std::deque<Task> tasks;
    std::map<uint64_t, Export> exports;
    std::vector<com::ComPtr<DispatchProxy>> proxies;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        // Swapped into locals so that the work below needs no lock: refused tasks and destructors
        // may call this channel, and the mutex is not recursive.
        tasks.swap(tasks_);
        exports.swap(exports_);
        export_ids_.clear();
        // Each held while its hold is given back; one already going gives
        // its hold back itself.
        for (const auto& [key, proxy] : proxies_) {
            if (proxy->try_add_ref()) {
                proxies.emplace_back().attach(proxy);
            }
        }
        proxies_.clear();
    }
    for (Task& task : tasks) {
        task(false);
    }
    exports.clear();
    // Also outside the lock, because the local references may turn out to be the last, and a
    // destroyed proxy calls forget_proxy, which takes the mutex.
    for (const auto& proxy : proxies) {
        proxy->target()->release();
    }
}

} // namespace vellum::platform
