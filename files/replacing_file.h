#pragma once

#include <string>
#include <string_view>

#include "vellum/files/file_calls.h"
#include "vellum/files/file_result.h"

namespace vellum::files {

// Writes a file in place of another, all or nothing, keeping what the file
// is: the text goes to a new file in the same folder, unnamed where the
// system allows, which takes the target's owner, group, permission bits
// and extended attributes and replaces it only when commit() has flushed
// it to the disk. Until then, and whenever anything fails, the target
// stays as it was and the new file is gone. A link is followed to the file
// it names, and a dangling link's target is created, except where
// trusted_in (saved_path.h) refuses the link. Where the new file cannot
// take the target's place unchanged (the target has other hard links,
// another owner or group that may not be given, an attribute that may not
// be copied, or a folder that takes no new files), the target itself is
// written, as write_in_place (in_place_write.h) does, once commit() has the
// whole text. Only regular files are written: a folder, device, pipe or
// socket is refused, and so is another's file in a shared folder. The
// target is under its exclusive lock (file_lock.h) from open() on.
class ReplacingFile {
public:
    explicit ReplacingFile(const FileCalls& calls = system_file_calls()) : calls_(calls) {}
    ~ReplacingFile();

    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Checks the target and creates the new file, which gets new_mode, less
    // the umask, where there is no target yet; fails at the opening step
    // when the target may not be written or the new file cannot be made.
    FileResult open(const std::string& path, unsigned new_mode = 0666);
    // Writes the bytes as they are; a failure is kept for commit().
    void write_bytes(std::string_view bytes);
    // Flushes and puts the text in place of the target, then makes that
    // last; fails at the writing step.
    FileResult commit();

private:
    FileResult open_target(const FileStatus& folder, FileStatus& existing);
    FileResult create_new_file(const std::string& folder, const FileStatus& existing, unsigned new_mode);
    // Gives the new file the target's owner, group, mode and attributes, or
    // gives it up for writing in place where it cannot take them.
    FileResult take_what_the_target_is(const FileStatus& existing);
    void give_up_new_file() noexcept;
    void flush();
    FileResult put_new_file_in_place();
    void discard() noexcept;

    const FileCalls& calls_;
    std::string target_;
    std::string folder_;
    bool target_exists_ = false;
    FileStatus existing_;
    // The target, open while it is locked.
    int target_descriptor_ = -1;
    // The new file, while there is one; unnamed when temporary_ is empty.
    // Without one, commit() writes the target in place.
    int descriptor_ = -1;
    std::string temporary_;
    std::string buffer_;
    FileResult write_failure_;
};

} // namespace vellum::files
