#pragma once

// What the registry checks of the files it uses before it trusts them. A registry that another user can
// change would make this user's clients load that user's modules, so its
// file, its folder and its lock must be this user's or root's and
// writable by nobody else; the folder is never itself a link, and no
// folder or link on the way to it may be changed by another user.
// Each refusal is ERROR_ACCESS_DENIED, with the calling thread's error
// information naming the file and saying why.

#include <sys/stat.h>

#include <string>

#include "vellum/platform_api/base_types.h"

namespace vellum::platform {

// The folder of the registry file at path; a missing folder is no reason to refuse.
LSTATUS check_registry_folder(const std::string& path);
// The registry file at path; a missing file, or one that is no regular
// file (which reading refuses), is no reason to refuse.
LSTATUS check_registry_file(const std::string& path);
// The registry's lock file at lock_path, of this status.
LSTATUS check_registry_lock(const std::string& lock_path, const struct stat& status);

} // namespace vellum::platform
