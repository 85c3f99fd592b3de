#pragma once

// Finding an entry point of an in-process server's shared library.

#include <optional>
#include <string>

#include "vellum/platform_api/base_types.h"

namespace vellum::platform {

// S_OK for a module that nobody but this user and root may change;
// E_ACCESSDENIED, with the thread's error information saying why, for one
// that another user may have put there, whose code would run as this
// user. A module named without a folder is found as the system's loader
// finds libraries, in the folders that this process's settings trust.
// A module that is missing is left to loading to report.
HRESULT check_server_module(const std::u16string& path);

// The address of the exported function name of the shared library at path,
// or null; library_loaded says whether the library itself could be loaded.
// Libraries stay loaded until the process ends, so the code of every object
// they made stays in place.
void* exported_function(const std::u16string& path, const char* name, bool& library_loaded);

// Why the loaded library at path cannot serve this process: with two
// installations of the platform library, the one that it was built
// against, found first on its own search path (its run path,
// LD_LIBRARY_PATH, the system's folders), is another file than the
// process's; a module run over a platform it was not built against would
// misbehave where the two differ. None when it is this process's, or when
// the library's search path finds no platform library at all.
std::optional<std::string> foreign_platform(const std::u16string& path);

} // namespace vellum::platform
