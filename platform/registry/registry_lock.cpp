#include "vellum/platform/registry/registry_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "vellum/platform/registry/refusal.h"
#include "vellum/platform/registry/registry_trust.h"
#include "vellum/platform_api/result_codes.h"

namespace vellum::platform {

RegistryLock::RegistryLock(const std::string& registry_path) : status_(ERROR_REGISTRY_IO_FAILED)
{
    const std::filesystem::path folder = std::filesystem::path(registry_path).parent_path();
    std::error_code ignored;
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ignored);
    }
    const std::string lock_path = registry_path + ".lock";
    // A change that empties the registry removes the lock file while it
    // holds it; whoever was waiting on that file then takes the one now at
    // the name.
    for (;;) {
        // Not blocking on open, so that a FIFO planted as the lock file is refused below rather than waited on.
        descriptor_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        struct stat status {};
        if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
            return;
        }
        if (const LSTATUS trusted = check_registry_lock(lock_path, status); trusted != ERROR_SUCCESS) {
            status_ = trusted;
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + wait_limit;
        while (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                status_ = refused(ERROR_TIMEOUT, u"Registry",
                    "the registry's lock '" + lock_path + "' is held by another process; gave up after " +
                        std::to_string(wait_limit.count()) + " seconds");
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        struct stat named {};
        if (::stat(lock_path.c_str(), &named) == 0 && named.st_dev == status.st_dev && named.st_ino == status.st_ino) {
            status_ = ERROR_SUCCESS;
            return;
        }
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

RegistryLock::~RegistryLock()
{
    // Closing the only descriptor of the open file releases its lock.
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

} // namespace vellum::platform
