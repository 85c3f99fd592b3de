#pragma once

// A folder of the fuzz target's own (in /dev/shm when there is one), the
// only place its file members may touch; removed with everything in it
// when the process ends.

#include <cstdint>
#include <filesystem>
#include <string>

namespace vellum::fuzz {

class ScratchFolder {
public:
    // Throws std::filesystem::filesystem_error when no folder can be made.
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Removes what earlier inputs left, so each input sees the same folder.
    void clear() const;

    // A path inside the folder, picked by choice: one of a few files, one
    // in a subfolder that is not there, or the folder itself.
    std::u16string path(uint8_t choice) const;

private:
    std::filesystem::path folder_;
};

} // namespace vellum::fuzz
