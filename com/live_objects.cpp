/*
 * Keeps one atomic count, so objects may be made and destroyed on several threads at once.
 */
#include "com/live_objects.h"

#include <atomic>

namespace vellum::com {

namespace {

std::atomic<int64_t> live_objects{0};

} // namespace

int64_t live_object_count() noexcept { return live_objects.load(); }
void live_object_added() noexcept { ++live_objects; }
void live_object_removed() noexcept { --live_objects; }

} // namespace vellum::com
