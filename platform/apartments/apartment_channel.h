#pragma once

// ApartmentChannel: the part of an apartment that other threads reach. It
// holds the calls waiting to run on the apartment's thread, the objects the
// apartment has handed out to other apartments (each once, with a count of
// the references other apartments hold), and the proxies it holds itself
// (one for each object of another apartment, so that an object has one
// identity here). Members may be called on any thread unless marked
// "owner only".

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "vellum/com/com_ptr.h"
#include "vellum/platform_api/dispatch.h"

namespace vellum::platform {

class DispatchProxy;

class ApartmentChannel {
public:
    // Work for the apartment's thread, always run there: with true when it
    // is served, with false when the apartment ends before serving it.
    using Task = std::function<void(bool served)>;
    using Clock = std::chrono::steady_clock;

    // A channel for the calling thread's new apartment.
    ApartmentChannel();
    ApartmentChannel(const ApartmentChannel&) = delete;
    ApartmentChannel& operator=(const ApartmentChannel&) = delete;
    ~ApartmentChannel();

    bool on_owner_thread() const noexcept;

    // Queues task and wakes the owner; false (task dropped, not run) when
    // the apartment has ended.
    bool post(Task task);
    // Makes the owner's wait look again at what it waits for.
    void wake() noexcept;
    // Owner only: runs queued tasks, in order, until done() answers true
    // (asked after each round of tasks and after each wake) or the deadline
    // passes; the last answer of done().
    bool serve_until(const std::function<bool()>& done, std::optional<Clock::time_point> deadline);

    // Owner only: hands object out with one more reference; its identifier
    // (the same for the same object as long as it is handed out), or
    // nullopt when the apartment has ended.
    std::optional<uint64_t> exported(const com::ComPtr<IUnknown>& object);
    // One more reference to a handed-out object; false when it is not
    // (or no longer) handed out.
    bool add_export_reference(uint64_t id);
    // Gives one reference back. The last one releases the object on the
    // owner's thread: at once there, otherwise through a queued task.
    void release_export(uint64_t id) noexcept;
    // Owner only: the handed-out object (its IUnknown), or null.
    com::ComPtr<IUnknown> exported_object(uint64_t id) const;

    // Owner only: the proxy held here for the object that target handed
    // out as id, with a reference for the caller; null when there is none.
    com::ComPtr<IDispatch> held_proxy(const ApartmentChannel& target, uint64_t id);
    // Owner only: proxy, new, is the one held here for its object.
    void hold_proxy(DispatchProxy& proxy);
    // When proxy is destroyed, on any thread.
    void forget_proxy(const DispatchProxy& proxy) noexcept;

    // Owner only, once, when the apartment ends: refuses the queued tasks,
    // releases every handed-out object and gives back every proxy's hold.
    // Afterwards nothing is queued or handed out.
    void close();

private:
    struct Export {
        // The object's IUnknown, which tells one object from another.
        com::ComPtr<IUnknown> object;
        uint64_t references = 0;
    };
    // A proxy's object: the apartment that handed it out, and its identifier there.
    using ProxyKey = std::pair<const ApartmentChannel*, uint64_t>;
    static ProxyKey key_of(const DispatchProxy& proxy) noexcept;

    // Owner only: runs the queued tasks until there are none.
    void run_queued();

    const std::thread::id owner_;
    mutable std::mutex mutex_;
    std::condition_variable woken_;
    bool closed_ = false;
    // Counts wakes, so that a wake between looking and sleeping is not lost.
    uint64_t wakes_ = 0;
    std::deque<Task> tasks_;
    std::map<uint64_t, Export> exports_;
    std::map<const IUnknown*, uint64_t> export_ids_;
    uint64_t next_export_ = 1;
    std::map<ProxyKey, DispatchProxy*> proxies_;
};

} // namespace vellum::platform
