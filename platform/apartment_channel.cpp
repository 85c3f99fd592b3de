/*
 * Lets other threads queue work for an apartment's owner thread and hold counted references to its
 * objects. post adds a task and raises wakes_; the owner, inside serve_until, runs the queue and
 * sleeps until there is something new. One mutex guards the shared state, while tasks, done() and
 * the last release of an object run outside it, because they may call back into the channel. After
 * close, post and exported refuse.
 */
#include "platform/apartment_channel.h"

#include <algorithm>

#include "platform/export_reference.h"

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
            // Read before the queue and done() are looked at: if this is 4 and another thread
            // calls wake() while done() runs, the count becomes 5 and the wait below returns at
            // once.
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
            lock.unlock();
            return done();
        }
    }
}

// Takes one task at a time and drops the lock to run it, so a task may post more, and those run in
// the same call.
void ApartmentChannel::run_queued()
{
    for (;;) {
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

// Each call makes a new entry: the same object exported twice gets two ids, such as 1 and 2, each
// with its own count.
std::optional<uint64_t> ApartmentChannel::exported(com::ComPtr<IDispatch> object)
{
    std::lock_guard lock(mutex_);
    if (closed_) {
        return std::nullopt;
    }
    const uint64_t id = next_export_++;
    exports_.emplace(id, Export{std::move(object), 1});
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
    com::ComPtr<IDispatch> last;
    {
        std::lock_guard lock(mutex_);
        const auto found = exports_.find(id);
        // Unknown ids and calls after close() end here, as does any reference but the last: from 2
        // the count drops to 1 and the object stays.
        if (closed_ || found == exports_.end() || --found->second.references != 0) {
            return;
        }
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

com::ComPtr<IDispatch> ApartmentChannel::exported_object(uint64_t id) const
{
    std::lock_guard lock(mutex_);
    const auto found = exports_.find(id);
    return found == exports_.end() ? com::ComPtr<IDispatch>() : found->second.object;
}

void ApartmentChannel::adopt(std::weak_ptr<ExportReference> proxy_target)
{
    std::lock_guard lock(mutex_);
    // Drops targets that have already died, so that the list does not keep growing as proxies come
    // and go.
    std::erase_if(proxy_targets_, [](const auto& target) { return target.expired(); });
    proxy_targets_.push_back(std::move(proxy_target));
}

void ApartmentChannel::close()
{
    std::deque<Task> tasks;
    std::map<uint64_t, Export> exports;
    std::vector<std::weak_ptr<ExportReference>> proxy_targets;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        // Contents are moved out under the lock and dealt with after it, since refused tasks and
        // object destructors may call this channel and the mutex is not recursive.
        tasks.swap(tasks_);
        exports.swap(exports_);
        proxy_targets.swap(proxy_targets_);
    }
    for (Task& task : tasks) {
        task(false);
    }
    exports.clear();
    for (const auto& target : proxy_targets) {
        // The shared_ptr keeps the target alive until its release() has returned.
        if (const auto held = target.lock()) {
            held->release();
        }
    }
}

} // namespace vellum::platform
