#pragma once

// The few file-system calls whose form differs between POSIX systems and
// Windows, where paths are UTF-16 and files open in text mode unless told
// otherwise. Paths are UTF-8. Each returns what the POSIX call does and sets
// errno the same way on failure.

#include <string>
#include <sys/stat.h>

namespace vellum::file_calls {

// The file that path names, through symbolic links, so that a link keeps
// pointing at the file it named; a path that names nothing yet, and every
// path on Windows, stays as it is.
std::string resolved_path(const std::string& path);
// 0 when the file may be opened for writing by this process, else -1
// (faccessat(2) with the effective ids).
int check_writable(const std::string& path);
// open(2) in binary mode, not inherited by child processes.
int open_file(const std::string& path, int flags, int mode = 0);
// stat(2), as far as the mode bits; -1 when there is no such file.
int file_mode(const std::string& path, unsigned& mode);
// fchmod(2); Windows keeps no permission bits, so there it does nothing.
int set_file_mode(int descriptor, unsigned mode);
// fsync(2).
int sync_file(int descriptor);
// rename(2): replaces an existing target.
int replace_file(const std::string& from, const std::string& to);
// unlink(2).
int remove_file(const std::string& path);
// Whether c ends a folder's name in a path.
bool is_path_separator(char c);

} // namespace vellum::file_calls
