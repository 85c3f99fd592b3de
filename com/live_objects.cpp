#include "com/live_objects.h"

#include <atomic>

#ifndef _WIN32
#include "com/live_object_total.h"
#endif

namespace vellum::com {

namespace {

// Constant-initialised, so objects made while statics are built count too.
constinit std::atomic<int64_t> live_objects{0};

#ifndef _WIN32
struct TotalMembership {
    JoinedCount count{&live_objects, nullptr};
    TotalMembership() noexcept { join_live_object_total(count); }
    ~TotalMembership() { leave_live_object_total(count); }
    TotalMembership(const TotalMembership&) = delete;
    TotalMembership& operator=(const TotalMembership&) = delete;
};

const TotalMembership membership;
#endif

} // namespace

int64_t module_live_object_count() noexcept { return live_objects.load(); }
void live_object_added() noexcept { ++live_objects; }
void live_object_removed() noexcept { --live_objects; }

} // namespace vellum::com
