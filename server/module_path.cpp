/*
 * Finds the library's own path by asking the platform which loaded module contains the address of
 * module_path, so the host executable is not returned instead.
 */
#include "vellum/server/module_path.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "vellum/com/ole_text.h"
#include "vellum/conversions/text.h"

namespace vellum::server {

std::u16string module_path()
{
#ifdef _WIN32
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&module_path), &module)) {
        return {};
    }
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(module, path, 32768);
    // A length equal to the buffer size means the path was cut off, so it counts as a failure, as
    // 0 does.
    if (length == 0 || length == 32768) {
        return {};
    }
    return std::u16string(com::text_of(path), length);
#else
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&module_path), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    return utf16_from_utf8(info.dli_fname);
#endif
}

} // namespace vellum::server
