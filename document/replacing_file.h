#pragma once

#include <string>
#include <string_view>

#include "document/file_calls.h"

namespace vellum {

// Writes a file in place of another, all or nothing, keeping what the file
// is: the text goes to a new file in the same folder, unnamed where the
// system allows, which takes the target's owner, group and permission bits
// and replaces it only when commit() has flushed it to the disk. Until
// then, and whenever anything fails, the target stays as it was and the
// new file is gone. A link is followed to the file it names, and a dangling
// link's target is created. Where the new file cannot take the target's
// place unchanged (the target has other hard links, another owner or group
// that may not be given, or a folder that takes no new files), the target
// itself is written once commit() has the whole text. Only regular files
// are written: a folder, device, pipe or socket is refused.
class ReplacingFile {
public:
    // Checks the target and creates the new file; throws the file error
    // when the target may not be written or the new file cannot be made.
    explicit ReplacingFile(const std::string& path);
    ~ReplacingFile();

    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Writes the bytes as they are.
    void write_bytes(std::string_view bytes);
    // Flushes and puts the text in place of the target, then makes that
    // last. Throws the file error of the step that fails.
    void commit();

private:
    // Gives the new file the target's owner, group and mode, or gives it up
    // for writing in place where the owner may not be given.
    void take_owner_and_mode(const file_calls::FileStatus& existing);
    void flush();
    void put_new_file_in_place();
    void write_in_place();
    void discard() noexcept;

    std::string target_;
    std::string folder_;
    bool target_exists_ = false;
    // The target, open for writing while it may be written in place.
    int target_descriptor_ = -1;
    // The new file, while there is one; unnamed when temporary_ is empty.
    int descriptor_ = -1;
    std::string temporary_;
    std::string buffer_;
};

} // namespace vellum
