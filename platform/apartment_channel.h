#pragma once

// ApartmentChannel: the part of an apartment that other threads reach. It
// holds the calls waiting to run on the apartment's thread, the objects the
// apartment has handed out to other apartments (each with a count of the
// references other apartments hold), and the proxies it holds itself.
// Members may be called on any thread unless marked "owner only".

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
#include <vector>

#include "platform/com_ptr.h"
#include "platform/dispatch.h"

namespace vellum::platform {

class ExportReference;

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

    // Owner only: hands object out with one reference; its identifier, or
    // nullopt when the apartment has ended.
    std::optional<uint64_t> exported(com::ComPtr<IDispatch> object);
    // One more reference to a handed-out object; false when it is not
    // (or no longer) handed out.
    bool add_export_reference(uint64_t id);
    // Gives one reference back. The last one releases the object on the
    // owner's thread: at once there, otherwise through a queued task.
    void release_export(uint64_t id) noexcept;
    // Owner only: the handed-out object, or null.
    com::ComPtr<IDispatch> exported_object(uint64_t id) const;

    // A proxy's hold on another apartment, given back when this one ends.
    void adopt(std::weak_ptr<ExportReference> proxy_target);

    // Owner only, once, when the apartment ends: refuses the queued tasks,
    // releases every handed-out object and gives back every proxy's hold.
    // Afterwards nothing is queued or handed out.
    void close();

private:
    struct Export {
        com::ComPtr<IDispatch> object;
        uint64_t references = 0;
    };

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
    uint64_t next_export_ = 1;
    std::vector<std::weak_ptr<ExportReference>> proxy_targets_;
};

} // namespace vellum::platform
