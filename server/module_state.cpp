#include "server/module_state.h"

#include <atomic>

namespace vellum::server {

namespace {

std::atomic<int64_t> live_objects{0};
std::atomic<int64_t> locks{0};

} // namespace

ModuleObject::ModuleObject() noexcept { ++live_objects; }

ModuleObject::~ModuleObject() { --live_objects; }

void lock_module(BOOL lock) noexcept { locks += lock ? 1 : -1; }

bool module_can_unload() noexcept { return live_objects == 0 && locks == 0; }

} // namespace vellum::server
