#pragma once

// What decides whether the server library may be unloaded: the objects it
// has made that are still alive (its module's count of live objects, which
// leaves out its class object), and the locks clients hold on its class
// object.

#include "vellum/com/system.h"

namespace vellum::server {

// IClassFactory::LockServer: true adds a lock, false takes one away.
void lock_module(BOOL lock) noexcept;

// No object of the library alive and no lock held.
bool module_can_unload() noexcept;

} // namespace vellum::server
