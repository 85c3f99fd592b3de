#include "platform/registry/server_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include "conversions/text.h"
#include "file_trust/trusted_files.h"
#include "platform/registry/refusal.h"
#include "platform_api/result_codes.h"

namespace vellum::platform {

HRESULT check_server_module(const std::u16string& path)
{
    const std::string file = utf8_from_utf16(path);
    struct stat status {};
    if (file.find('/') == std::string::npos || ::stat(file.c_str(), &status) != 0) {
        return S_OK;
    }
    if (const auto reason = why_others_may_change(status)) {
        return refused(E_ACCESSDENIED, u"CoGetClassObject",
            "the server module '" + file + "' is not loaded: it is " + *reason +
                ", so it may hold another user's code");
    }
    return S_OK;
}

void* exported_function(const std::u16string& path, const char* name, bool& library_loaded)
{
    // dlopen counts its loads and gives the same handle for the same
    // library; nothing calls dlclose.
    void* library = ::dlopen(utf8_from_utf16(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    library_loaded = library != nullptr;
    return library_loaded ? ::dlsym(library, name) : nullptr;
}

} // namespace vellum::platform
