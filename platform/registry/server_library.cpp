/*
 * Loads server modules and answers three questions about them: whether another user could have
 * changed the file, where an exported function is, and whether the module would find a different
 * platform library than the one running. check_server_module only looks at the file and loads
 * nothing, so it has to come before the other two, which both load the module. A load is never
 * undone, and loading the same path again yields the same handle.
 */
#include "vellum/platform/registry/server_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <vector>

#include "vellum/conversions/text.h"
#include "vellum/file_trust/trusted_files.h"
#include "vellum/platform/registry/refusal.h"
#include "vellum/platform_api/result_codes.h"

namespace vellum::platform {

namespace {

void* loaded(const std::u16string& path)
{
    // dlopen counts its loads and gives the same handle for the same
    // library; nothing calls dlclose.
    return ::dlopen(utf8_from_utf16(path).c_str(), RTLD_NOW | RTLD_LOCAL);
}

// Device and inode together identify a file, so links and different spellings of one path compare
// equal. A file that cannot be examined equals nothing.
bool same_file(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

} // namespace

HRESULT check_server_module(const std::u16string& path)
{
    const std::string file = utf8_from_utf16(path);
    struct stat status {};
    // Without a slash dlopen searches its own folders, so a stat of the bare name would look at an
    // unrelated file in the current folder.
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
    void* library = loaded(path);
    library_loaded = library != nullptr;
    // library_loaded lets the caller tell a library that did not load from one that lacks the
    // function, as both give null.
    return library_loaded ? ::dlsym(library, name) : nullptr;
}

std::optional<std::string> foreign_platform(const std::u16string& path)
{
    Dl_info own{};
    void* library = loaded(path);
    // The address of a function in this library makes dladdr report the file this library was
    // loaded from.
    if (library == nullptr || ::dladdr(reinterpret_cast<void*>(&foreign_platform), &own) == 0 ||
        own.dli_fname == nullptr) {
        return std::nullopt;
    }
    // The name the dynamic linker found this library by: its SONAME's file.
    const std::string own_file = own.dli_fname;
    const std::string name = std::filesystem::path(own_file).filename().string();
    // The search path is asked for in two steps: first the size and count, then the folders into a
    // buffer of that size.
    Dl_serinfo size{};
    if (::dlinfo(library, RTLD_DI_SERINFOSIZE, &size) != 0) {
        return std::nullopt;
    }
    // Units of max_align_t align the buffer for Dl_serinfo, and the extra one makes up for the
    // division rounding down: 100 bytes in units of 32 give 3 + 1 units, or 128 bytes.
    std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
    auto* search = reinterpret_cast<Dl_serinfo*>(buffer.data());
    // RTLD_DI_SERINFO requires both fields to hold what the first call returned.
    search->dls_size = size.dls_size;
    search->dls_cnt = size.dls_cnt;
    if (::dlinfo(library, RTLD_DI_SERINFO, search) != 0) {
        return std::nullopt;
    }
    for (unsigned int i = 0; i < search->dls_cnt; ++i) {
        const std::string candidate =
            (std::filesystem::path(search->dls_serpath[i].dls_name) / name).lexically_normal().string();
        std::error_code absent;
        if (std::filesystem::exists(candidate, absent)) {
            // The first folder that has the name decides, since the linker would stop there too; a
            // later match must not be considered.
            return same_file(candidate, own_file) ? std::nullopt : std::optional(candidate);
        }
    }
    return std::nullopt;
}

} // namespace vellum::platform
