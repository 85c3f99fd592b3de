#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vellum::testing {

// A new empty folder of the caller's own, in /dev/shm when there is one so
// that file work costs no disk, else in the temp folder; removed with
// everything in it, folders whose permissions a test took away included.
// Others may search it, so that a child that became another user reaches
// its files.
// The whole file, or nothing when it cannot be read.
std::string contents_of(const std::filesystem::path& file);

class ScratchFolder {
public:
    // name goes into the folder's name, to tell whose folder was left
    // behind. Throws std::filesystem::filesystem_error when none can be made.
    explicit ScratchFolder(std::string_view name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path path_of(const std::string& name) const { return path_ / name; }
    // A name inside the folder, as a picture takes it.
    std::u16string file_name(const std::string& name) const;

    void write(const std::string& name, const std::string& bytes) const;
    // The whole file, or nothing when it cannot be read.
    std::string read(const std::string& name) const;
    // The names in the folder, sorted.
    std::vector<std::string> entries() const;
    // Removes everything in the folder.
    void clear() const;

private:
    std::filesystem::path path_;
};

} // namespace vellum::testing
