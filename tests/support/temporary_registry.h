#pragma once

#include <string>

#include "tests/support/scratch_folder.h"

namespace vellum::testing {

// A registry file of the test's own in a scratch folder, chosen through
// VELLUM_REGISTRY_FILE for as long as this lives; the folder goes with
// it, and the variable gets its old value back.
class TemporaryRegistry {
public:
    TemporaryRegistry();
    TemporaryRegistry(const TemporaryRegistry&) = delete;
    TemporaryRegistry& operator=(const TemporaryRegistry&) = delete;
    ~TemporaryRegistry();

    const std::string& folder() const { return folder_; }
    const std::string& file() const { return file_; }

private:
    ScratchFolder scratch_{"registry"};
    std::string folder_ = scratch_.path().string();
    std::string file_ = scratch_.path_of("registry.txt").string();
    bool had_old_value_ = false;
    std::string old_value_;
};

} // namespace vellum::testing
