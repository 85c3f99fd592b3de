#pragma once

// Server modules as the register and unregister commands load them: shared
// libraries named by path whose entry points write and remove their
// classes' registry entries.

#include <filesystem>
#include <string>

#include "vellum/com/system.h"

namespace vellum::cli {

// The server module installed with this program, at the same place
// relative to it as the installation put it; whether it is there or not.
std::filesystem::path installed_module();

// Loads module, an absolute path (which registration writes into the
// registry, for clients started anywhere), and returns what its entry point (DllRegisterServer or
// DllUnregisterServer), called in an apartment, answers, with failure_text
// of a failure in failure. Throws UsageError for a file that cannot be
// read, that is no shared library, or that does not export the entry
// point, and, unless forced, for a module that another user may have
// replaced (trusted_files.h), whose code would run as this user. The
// module stays loaded.
HRESULT call_entry_point(const std::filesystem::path& module, const char* entry_point, bool forced,
    std::string& failure);

// A failure result as its number and what it means, as in
// "0x800703F7 the registry file is not in the registry's format": the
// description of the calling thread's error information when the failing
// call left one (which this takes), else the result's own.
std::string failure_text(HRESULT result);

} // namespace vellum::cli
