#pragma once

// The registry's file: where it is, reading it, and replacing it whole.
// The text format, UTF-8:
//   VELLUM-REGISTRY 1
//   [HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32]
//   @="/path/to/server.so"
//   "ThreadingModel"="Apartment"
// one bracketed line for every key, depth first, each followed by its
// values (@ is the default value); in quoted texts \\, \" and \xHH stand for
// a backslash, a quote and a control character.

#include <optional>
#include <string>

#include "platform/base_types.h"
#include "platform/registry_key.h"

namespace vellum::platform {

// The file the registry lives in, or none when neither VELLUM_REGISTRY_FILE,
// XDG_DATA_HOME nor HOME says where.
std::optional<std::string> registry_file_path();

// Reads the registry from path into top (whose children are the roots); a
// missing file is an empty registry. ERROR_REGISTRY_CORRUPT for a file not
// in the format, ERROR_REGISTRY_IO_FAILED when it cannot be read.
LSTATUS read_registry(const std::string& path, RegistryKey& top);
// Replaces the file at path with top, atomically, making its folder when
// missing. ERROR_REGISTRY_IO_FAILED when any step fails; the old file stays.
LSTATUS write_registry(const std::string& path, const RegistryKey& top);

} // namespace vellum::platform
