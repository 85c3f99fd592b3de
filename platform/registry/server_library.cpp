#include "platform/registry/server_library.h"

#include <dlfcn.h>

#include "conversions/text.h"

namespace vellum::platform {

void* exported_function(const std::u16string& path, const char* name, bool& library_loaded)
{
    // dlopen counts its loads and gives the same handle for the same
    // library; nothing calls dlclose.
    void* library = ::dlopen(utf8_from_utf16(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    library_loaded = library != nullptr;
    return library_loaded ? ::dlsym(library, name) : nullptr;
}

} // namespace vellum::platform
