#pragma once

#include <optional>
#include <string>

#include "tests/support/scratch_folder.h"

namespace vellum::testing {

// A registry file of the test's own in a scratch folder, chosen through
// VELLUM_REGISTRY_FILE for as long as this lives, and a machine-wide one
// of its own there too (VELLUM_MACHINE_REGISTRY_FILE, in the folder's
// subfolder machine, which is not there until a change makes it), so that
// the machine's real one plays no part; the folder goes with it, and the
// variables get their old values back.
class TemporaryRegistry {
public:
    TemporaryRegistry();
    TemporaryRegistry(const TemporaryRegistry&) = delete;
    TemporaryRegistry& operator=(const TemporaryRegistry&) = delete;
    ~TemporaryRegistry();

    const std::string& folder() const { return folder_; }
    const std::string& file() const { return file_; }
    const std::string& machine_file() const { return machine_file_; }

private:
    // An environment variable set for as long as this lives.
    class Setting {
    public:
        Setting(const char* name, const std::string& value);
        Setting(const Setting&) = delete;
        Setting& operator=(const Setting&) = delete;
        ~Setting();

    private:
        const char* name_;
        std::optional<std::string> old_value_;
    };

    ScratchFolder scratch_{"registry"};
    std::string folder_ = scratch_.path().string();
    std::string file_ = scratch_.path_of("registry.txt").string();
    std::string machine_file_ = scratch_.path_of("machine/registry.txt").string();
    Setting user_{"VELLUM_REGISTRY_FILE", file_};
    Setting machine_{"VELLUM_MACHINE_REGISTRY_FILE", machine_file_};
};

} // namespace vellum::testing
