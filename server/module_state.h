#pragma once

// What decides whether the server library may be unloaded: the objects it
// has made that are still alive, and the locks clients hold on its class
// object.

#include "com/system.h"

namespace vellum::server {

// A base of every object that keeps the library loaded while it lives.
class ModuleObject {
protected:
    ModuleObject() noexcept;
    ModuleObject(const ModuleObject&) = delete;
    ModuleObject& operator=(const ModuleObject&) = delete;
    ~ModuleObject();
};

// IClassFactory::LockServer: true adds a lock, false takes one away.
void lock_module(BOOL lock) noexcept;

// No object alive and no lock held.
bool module_can_unload() noexcept;

} // namespace vellum::server
