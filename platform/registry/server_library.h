#pragma once

// Finding an entry point of an in-process server's shared library.

#include <string>

namespace vellum::platform {

// The address of the exported function name of the shared library at path,
// or null; library_loaded says whether the library itself could be loaded.
// Libraries stay loaded until the process ends, so the code of every object
// they made stays in place.
void* exported_function(const std::u16string& path, const char* name, bool& library_loaded);

} // namespace vellum::platform
