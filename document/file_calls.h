#pragma once

// The few file-system calls whose form differs between POSIX systems and
// Windows, where paths are UTF-16 and files open in text mode unless told
// otherwise. Paths are UTF-8. Each returns what the POSIX call does and sets
// errno the same way on failure.

#include <cstddef>
#include <string>

namespace vellum::file_calls {

// What a save or a load needs to know of a file.
struct FileStatus {
    bool folder = false;
    // Neither a folder nor a device, pipe or socket.
    bool regular = false;
    // Permission bits with the set-user-id, set-group-id and sticky bits.
    unsigned mode = 0;
    unsigned long links = 1;
    unsigned owner = 0;
    unsigned group = 0;
    long long size = 0;
};

// The file that a save to path writes: through symbolic links, so that a
// link keeps pointing at the file it named, to a dangling link's target,
// which the save creates. A loop of links fails with ELOOP. Every path on
// Windows stays as it is.
int saved_path(const std::string& path, std::string& target);
// stat(2), following links; -1 with ENOENT when there is no such file.
int file_status(const std::string& path, FileStatus& status);
// fstat(2).
int file_status(int descriptor, FileStatus& status);
// Opens for reading, in binary mode, not inherited by child processes;
// without waiting for a writer where path is a pipe.
int open_for_reading(const std::string& path);
// Opens an existing file for writing as it is, neither creating nor
// emptying it, without waiting for a reader where path is a pipe.
int open_for_writing(const std::string& path);
// Creates a new file for writing with the given permission bits, failing
// with EEXIST when path names something already.
int create_file(const std::string& path, unsigned mode);
// A new file in folder that has no name until link_unnamed gives it one,
// so that it vanishes with the process whatever ends it; -1 with
// EOPNOTSUPP where the system or the file system has none.
int create_unnamed(const std::string& folder, unsigned mode);
// Gives the file of create_unnamed the name path, which must be free.
int link_unnamed(int descriptor, const std::string& path);
// fchown(2); Windows keeps no owners, so there it does nothing.
int set_file_owner(int descriptor, unsigned owner, unsigned group);
// fchmod(2); Windows keeps no permission bits, so there it does nothing.
int set_file_mode(int descriptor, unsigned mode);
// ftruncate(2).
int set_file_size(int descriptor, long long size);
// fsync(2).
int sync_file(int descriptor);
// fsync(2) of the folder, so that a new name in it lasts; Windows makes
// names last as it renames, so there it does nothing.
int sync_folder(const std::string& folder);
// rename(2): replaces an existing target.
int replace_file(const std::string& from, const std::string& to);
// unlink(2).
int remove_file(const std::string& path);
// Asks the system to back a large buffer not yet touched with huge pages,
// so that filling it takes a page fault for each huge page instead of for
// each small one. Only a hint: it does nothing where the system has none,
// nor for the parts of the buffer that fill no whole huge page.
void advise_huge_pages(void* memory, std::size_t size) noexcept;
// Whether c ends a folder's name in a path.
bool is_path_separator(char c);

} // namespace vellum::file_calls
