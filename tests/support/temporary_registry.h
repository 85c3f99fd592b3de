#pragma once

#include <string>

// A registry file of the test's own in a new temporary folder, chosen
// through VELLUM_REGISTRY_FILE for as long as this lives; the folder goes
// with it, and the variable gets its old value back.
class TemporaryRegistry {
public:
    TemporaryRegistry();
    TemporaryRegistry(const TemporaryRegistry&) = delete;
    TemporaryRegistry& operator=(const TemporaryRegistry&) = delete;
    ~TemporaryRegistry();

    const std::string& folder() const { return folder_; }
    const std::string& file() const { return file_; }

private:
    std::string folder_;
    std::string file_;
    bool had_old_value_ = false;
    std::string old_value_;
};
