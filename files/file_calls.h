#pragma once

// The file-system calls that saves and loads make, as a table, so that a
// test can fail any one of them; the system's table is the one everything
// else uses. Their form differs between POSIX systems and Windows, where
// paths are UTF-16 and files open in text mode unless told otherwise.
// Paths are UTF-8. Each returns what the POSIX call does and sets errno the
// same way on failure.

#include <cstddef>
#include <string>

namespace vellum::files {

// What a save or a load needs to know of a file.
struct FileStatus {
    bool folder = false;
    // Neither a folder nor a device, pipe or socket.
    bool regular = false;
    bool link = false;
    // Permission bits with the set-user-id, set-group-id and sticky bits.
    unsigned mode = 0;
    unsigned long links = 1;
    unsigned owner = 0;
    unsigned group = 0;
    long long size = 0;
    // Tells one file from another on the same system; 0 and 0 for every
    // file on Windows.
    unsigned long long device = 0;
    unsigned long long inode = 0;
};

struct FileCalls {
    // stat(2), following links; -1 with ENOENT when there is no such file.
    int (*file_status)(const std::string& path, FileStatus& status);
    // lstat(2): a link itself.
    int (*link_status)(const std::string& path, FileStatus& status);
    // fstat(2).
    int (*descriptor_status)(int descriptor, FileStatus& status);
    // readlink(2) into text; -1 with EINVAL when path is no link.
    int (*read_link)(const std::string& path, std::string& text);
    // Opens for reading, in binary mode, not inherited by child processes;
    // without waiting for a writer where path is a pipe.
    int (*open_for_reading)(const std::string& path);
    // Opens an existing file for reading and writing (for writing alone
    // where it may not be read) as it is, neither creating nor emptying it,
    // nor following a link, nor waiting for a reader where path is a pipe.
    int (*open_for_writing)(const std::string& path);
    // Creates a new file for writing with the given permission bits, failing
    // with EEXIST when path names something already.
    int (*create_file)(const std::string& path, unsigned mode);
    // A new file in folder that has no name until link_unnamed gives it one,
    // so that it vanishes with the process whatever ends it; -1 with
    // EOPNOTSUPP where the system or the file system has none.
    int (*create_unnamed)(const std::string& folder, unsigned mode);
    // Gives the file of create_unnamed the name path, which must be free.
    int (*link_unnamed)(int descriptor, const std::string& path);
    // flock(2) without waiting: -1 with EWOULDBLOCK while another holds a
    // lock that excludes this one. Windows keeps no advisory locks, so
    // there it does nothing.
    int (*lock_file)(int descriptor, bool exclusive);
    // read(2) and write(2) at the file's position; lseek(2) to its start.
    long long (*read_bytes)(int descriptor, char* bytes, std::size_t size);
    long long (*write_bytes)(int descriptor, const char* bytes, std::size_t size);
    int (*rewind_file)(int descriptor);
    // fchown(2); Windows keeps no owners, so there it does nothing.
    int (*set_file_owner)(int descriptor, unsigned owner, unsigned group);
    // fchmod(2); Windows keeps no permission bits, so there it does nothing.
    int (*set_file_mode)(int descriptor, unsigned mode);
    // ftruncate(2).
    int (*set_file_size)(int descriptor, long long size);
    // flistxattr(2), fgetxattr(2) and fsetxattr(2): the names of the file's
    // extended attributes, each followed by a NUL, and one's value. Windows
    // has none to list.
    int (*list_attributes)(int descriptor, std::string& names);
    int (*get_attribute)(int descriptor, const std::string& name, std::string& value);
    int (*set_attribute)(int descriptor, const std::string& name, const std::string& value);
    // fsync(2).
    int (*sync_file)(int descriptor);
    // fsync(2) of the folder, so that a new name in it lasts; Windows makes
    // names last as it renames, so there it does nothing.
    int (*sync_folder)(const std::string& folder);
    // rename(2): replaces an existing target.
    int (*replace_file)(const std::string& from, const std::string& to);
    // unlink(2).
    int (*remove_file)(const std::string& path);
    // close(2).
    int (*close_file)(int descriptor);
    // geteuid(2): the user whose files are the process's own; 0 on Windows.
    unsigned (*effective_user)();
};

// The system's own calls.
const FileCalls& system_file_calls();

// Asks the system to back a large buffer not yet touched with huge pages,
// so that filling it takes a page fault for each huge page instead of for
// each small one. Only a hint: it does nothing where the system has none,
// nor for the parts of the buffer that fill no whole huge page.
void advise_huge_pages(void* memory, std::size_t size) noexcept;
// Whether c ends a folder's name in a path.
bool is_path_separator(char c);

} // namespace vellum::files
