#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/raised_by.h"
#include "tokens/error.h"

namespace vellum::testing {

// A new empty folder for one test, removed with everything in it.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // A name inside the folder, as a picture takes it.
    std::u16string file_name(const std::string& name) const;

    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    // The names in the folder, sorted.
    std::vector<std::string> entries() const;

private:
    std::filesystem::path path_;
};

// Runs body in a child process and gives its exit status, or -1 when it
// did not exit normally. Where the test runs as root, the child first
// becomes the unprivileged user "nobody", so that permission bits bind;
// it exits with 77 when it cannot.
int status_as_unprivileged_child(const std::function<int()>& body);

inline constexpr int cannot_drop_privileges = 77;

} // namespace vellum::testing
