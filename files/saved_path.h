#pragma once

#include <string>

#include "vellum/files/file_calls.h"
#include "vellum/files/file_result.h"

namespace vellum::files {

// The folder part of path, its separator kept; empty for a bare name.
std::string folder_of(const std::string& path);

// Whether a link or file that owner made in folder may be followed or
// written: anywhere but in a shared folder (one that everyone may write,
// in which only owners may remove names, such as the system's temporary
// folder) only when owner is the folder's owner or the saving user, as
// Linux's protected_symlinks and protected_regular rules have it, which
// many systems turn off.
bool trusted_in(const FileCalls& calls, unsigned owner, const FileStatus& folder);

// The file that a save to path writes: through symbolic links, so that a
// link keeps pointing at the file it named, to a dangling link's target,
// which the save creates. A loop of links fails with ELOOP; a link that
// trusted_in refuses, the file's own or a folder's on the way, is not
// followed. Every path on Windows stays as it is.
FileResult saved_path(const FileCalls& calls, const std::string& path, std::string& target);

} // namespace vellum::files
