#pragma once

// The registry's advisory lock: an exclusive flock on the file
// REGISTRY.lock beside the registry file, which every change holds for its
// whole read-modify-write, so that the changes of several processes follow
// one another instead of each writing back a registry without the others'.
// The lock file stays until a change leaves the registry empty; its content
// means nothing.

#include <chrono>
#include <string>

#include "vellum/platform_api/base_types.h"

namespace vellum::platform {

class RegistryLock {
public:
    // Longer than any change of ours holds the lock, short enough that a
    // lock another process keeps does not stop a program for good.
    static constexpr std::chrono::seconds wait_limit{3};

    // Waits for the lock, a few seconds at most (wait_limit), making the
    // registry's folder when it is missing.
    explicit RegistryLock(const std::string& registry_path);
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;
    ~RegistryLock();

    // ERROR_SUCCESS once held; ERROR_REGISTRY_IO_FAILED when the lock file
    // cannot be made or locked, or is not a plain file; ERROR_ACCESS_DENIED
    // when another user may change it (registry_trust.h); ERROR_TIMEOUT when
    // another process held it all the while, with the thread's error
    // information naming it.
    LSTATUS status() const { return status_; }

private:
    int descriptor_ = -1;
    LSTATUS status_;
};

} // namespace vellum::platform
