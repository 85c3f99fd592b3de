#pragma once

// The registry's file: where it is, reading it, and replacing it whole.
// The text format, UTF-8:
//   VELLUM-REGISTRY 1
//   [HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32]
//   @="/path/to/server.so"
//   "ThreadingModel"="Apartment"
// a bracketed line for each key, depth first, followed by its values (@ is
// the default value); a key with subkeys and no values may be left out, its
// subkeys' lines making it. In quoted texts \\, \" and \xHH stand for a
// backslash, a quote and a control character. A key beyond the limits of
// registry_key.h makes the file corrupt.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "vellum/platform/registry/registry_key.h"
#include "vellum/platform_api/base_types.h"

namespace vellum::platform {

// The file the registry lives in, or none when neither VELLUM_REGISTRY_FILE,
// XDG_DATA_HOME nor HOME says where.
std::optional<std::string> registry_file_path();

// Reads the text of a registry file into top (whose children are the
// roots); ERROR_REGISTRY_CORRUPT for a text not in the format.
LSTATUS parse_registry(std::string_view text, RegistryKey& top);
// The text of a registry file holding top; its size is linear in the
// tree's.
std::string format_registry(const RegistryKey& top);

// Reads the registry from path into top; a missing file is an empty
// registry. ERROR_REGISTRY_CORRUPT for a file not in the format,
// ERROR_REGISTRY_IO_FAILED when it cannot be read or is not a regular file.
LSTATUS read_registry(const std::string& path, RegistryKey& top);
// Replaces the file at path with top as a save of files/ does (the old
// text or the new whatever happens, the file's owner, mode, links and
// attributes kept; a new file gets mode, less the umask); the caller holds
// the registry's lock (registry_lock.h) and the folder exists.
// ERROR_REGISTRY_IO_FAILED when any step fails; the old file stays.
LSTATUS write_registry(const std::string& path, const RegistryKey& top, mode_t mode = 0600);

} // namespace vellum::platform
