/*
 * Keeps an atomic count of locks and permits unloading while both it and the live object count are
 * zero.
 */
#include "vellum/server/module_state.h"

#include <atomic>

#include "vellum/com/live_objects.h"

namespace vellum::server {

namespace {

std::atomic<int64_t> locks{0};

} // namespace

void lock_module(BOOL lock) noexcept { locks += lock ? 1 : -1; }

bool module_can_unload() noexcept { return com::module_live_object_count() == 0 && locks == 0; }

} // namespace vellum::server
