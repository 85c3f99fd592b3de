#include "vellum/platform/registry/machine_registry.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "vellum/platform_api/registry.h"

namespace vellum::platform {

namespace {

std::atomic<bool> machine_changes{false};

} // namespace

std::string machine_registry_file_path()
{
    if (const char* file = ::secure_getenv("VELLUM_MACHINE_REGISTRY_FILE"); file != nullptr && *file != '\0') {
        return file;
    }
    return "/var/lib/vellum/registry.txt";
}

bool changes_machine_registry() noexcept { return machine_changes.load(); }

void add_machine_keys(RegistryKey& top, const RegistryKey& machine)
{
    // Depth first without recursion, as a key may lie hundreds of levels down.
    std::vector<std::pair<RegistryKey*, const RegistryKey*>> pending{{&top, &machine}};
    while (!pending.empty()) {
        const auto [user, other] = pending.back();
        pending.pop_back();
        for (const auto& [name, data] : other->values()) {
            if (user->value(name) == nullptr) {
                user->set_value(name, data);
            }
        }
        for (const auto& [name, child] : other->children()) {
            bool created = false;
            pending.emplace_back(&user->create({name}, created), child.get());
        }
    }
}

bool holds_nothing(const RegistryKey& top)
{
    for (const auto& [name, root] : top.children()) {
        if (!root->children().empty() || !root->values().empty()) {
            return false;
        }
    }
    return top.values().empty();
}

void remove_registry_files(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    // A process waiting for the lock finds, once it has it, that the lock
    // file is no longer at its name, and takes the new one (registry_lock.cpp).
    std::filesystem::remove(path + ".lock", ignored);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::filesystem::remove(folder, ignored);
    }
}

} // namespace vellum::platform

namespace vellum::com {

LSTATUS use_machine_registry() noexcept
{
    if (::geteuid() != 0) {
        return ERROR_ACCESS_DENIED;
    }
    platform::machine_changes.store(true);
    return ERROR_SUCCESS;
}

} // namespace vellum::com
