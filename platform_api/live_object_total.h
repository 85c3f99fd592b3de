#pragma once

// The whole process's count of live objects on Linux, kept by the
// platform's shared library: each module's count joins it while the module
// is loaded (com/live_objects.h), and live_object_count() sums them.

#include <atomic>
#include <cstdint>

namespace vellum::com {

// One module's count as the total sees it; the module owns it.
struct JoinedCount {
    const std::atomic<int64_t>* live;
    JoinedCount* next;
};

// count must stay where it is until it leaves.
__attribute__((visibility("default"))) void join_live_object_total(JoinedCount& count) noexcept;
__attribute__((visibility("default"))) void leave_live_object_total(JoinedCount& count) noexcept;

// Every loaded module's count summed.
__attribute__((visibility("default"))) int64_t live_object_count() noexcept;

} // namespace vellum::com
