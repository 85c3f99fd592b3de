#include "vellum/platform_api/live_object_total.h"

#include <mutex>

#include "vellum/com/live_objects.h"

namespace vellum::com {

namespace {

// Constant-initialised and trivially destroyed, so that modules may join
// while statics are built and leave while they are torn down.
constinit std::mutex joined_lock;
constinit JoinedCount* joined = nullptr;

} // namespace

void join_live_object_total(JoinedCount& count) noexcept
{
    const std::lock_guard lock(joined_lock);
    count.next = joined;
    joined = &count;
}

void leave_live_object_total(JoinedCount& count) noexcept
{
    const std::lock_guard lock(joined_lock);
    for (JoinedCount** link = &joined; *link != nullptr; link = &(*link)->next) {
        if (*link == &count) {
            *link = count.next;
            return;
        }
    }
}

int64_t live_object_count() noexcept
{
    const std::lock_guard lock(joined_lock);
    int64_t total = 0;
    for (const JoinedCount* count = joined; count != nullptr; count = count->next) {
        total += count->live->load();
    }
    return total;
}

} // namespace vellum::com
