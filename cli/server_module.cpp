/*
 * Loads a server module by path, runs one registration entry point in it and words a failure for
 * the user. A file that cannot be loaded or lacks the entry point ends in UsageError, while a
 * failing HRESULT is returned along with its text. The checks on the file come before dlopen,
 * because loading already runs the library's initialisers. The wording depends on the calling
 * thread's error information, so it must be read on that thread before another call replaces it.
 */
#include "vellum/cli/server_module.h"

#include <array>
#include <cstdio>
#include <dlfcn.h>
#include <string_view>
#include <sys/stat.h>
#include <utility>

#include "vellum/cli/picture_loading.h"
#include "vellum/cli/usage_error.h"
#include "vellum/com/bstr.h"
#include "vellum/com/com_ptr.h"
#include "vellum/com/scoped_apartment.h"
#include "vellum/conversions/text.h"
#include "vellum/file_trust/trusted_files.h"

namespace vellum::cli {

namespace {

// The failures that registration and the registry give, worded for the
// person who asked for them.
constexpr std::array<std::pair<HRESULT, std::string_view>, 11> failure_descriptions = {{
    {HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), "no registry file is named (VELLUM_REGISTRY_FILE, XDG_DATA_HOME, HOME)"},
    {HRESULT_FROM_WIN32(ERROR_REGISTRY_CORRUPT), "the registry file is not in the registry's format"},
    {HRESULT_FROM_WIN32(ERROR_REGISTRY_IO_FAILED), "the registry file cannot be read or written"},
    {TYPE_E_REGISTRYACCESS, "the type library's registry entries cannot be written"},
    {TYPE_E_CANTLOADLIBRARY, "the module's type library cannot be loaded"},
    {SELFREG_E_TYPELIB, "the type library cannot be registered"},
    {SELFREG_E_CLASS, "the classes' registry entries cannot be written"},
    {E_OUTOFMEMORY, "out of memory"},
    {E_ACCESSDENIED, "access denied"},
    {E_UNEXPECTED, "unexpected failure"},
    {E_FAIL, "unspecified failure"},
}};

// dlerror's text without the path it starts with, which the message names already.
std::string load_failure(const std::string& path)
{
    // dlerror clears its message when read, so it is called once, right after the failed dlopen.
    const char* reason = ::dlerror();
    std::string_view text = reason != nullptr ? reason : "not a shared library";
    // With path /opt/m.so, "/opt/m.so: file too short" becomes "file too short"; the 2 covers the
    // colon and space.
    if (text.starts_with(path + ": ")) {
        text.remove_prefix(path.size() + 2);
    }
    return std::string(text);
}

} // namespace

std::filesystem::path installed_module()
{
    std::error_code failure;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    // An unreadable link leaves program empty rather than throwing, and lexically_normal works on
    // the text alone, so the module need not exist.
    return (program.parent_path() / VELLUM_MODULE_FROM_PROGRAM / "libVellumServer.so").lexically_normal();
}

// The description of the calling thread's error information, taking it; empty when there is none.
std::string error_description()
{
    com::ComPtr<IErrorInfo> error;
    com::BStr description;
    // With no error information GetErrorInfo answers S_FALSE, which SUCCEEDED would accept, hence
    // the comparison with S_OK.
    if (GetErrorInfo(0, error.put()) != S_OK || !error || FAILED(error->GetDescription(description.put()))) {
        return {};
    }
    return utf8_from_utf16(description.view());
}

HRESULT call_entry_point(const std::filesystem::path& module, const char* entry_point, bool forced,
    std::string& failure)
{
    const std::string path = module.string();
    require_readable(module);
    struct stat status {};
    // A failed stat is passed over here; dlopen then supplies the reason.
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        throw UsageError("'" + path + "' is no server module: not a regular file");
    }
    if (const auto reason = why_others_may_replace(path); reason && !forced) {
        throw UsageError("'" + path + "' is not loaded: " + *reason +
                         ", so another user may have put their code there; --force loads it anyway");
    }
    // RTLD_NOW makes unresolved functions fail here, with a reason to report, rather than in the
    // middle of registration.
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        throw UsageError("'" + path + "' is no server module: " + load_failure(path));
    }
    const auto entry = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(::dlsym(library, entry_point));
    if (entry == nullptr) {
        throw UsageError("'" + path + "' is no server module: it has no " + entry_point);
    }
    // Lives until the return, so failure_text still reads the error object inside the apartment.
    const com::ScopedApartment apartment;
    // The error information read after a failure is the entry point's own.
    SetErrorInfo(0, nullptr);
    const HRESULT result = entry();
    if (FAILED(result)) {
        failure = failure_text(result);
    }
    return result;
}

std::string failure_text(HRESULT result)
{
    // Exactly "0x", eight digits and the closing NUL.
    char number[11];
    std::snprintf(number, sizeof number, "0x%08X", static_cast<unsigned>(result));
    // Reading the description takes it from the thread, so a second call for the same result falls
    // back to the table.
    if (const std::string description = error_description(); !description.empty()) {
        return std::string(number) + ' ' + description;
    }
    for (const auto& [known, description] : failure_descriptions) {
        if (known == result) {
            return std::string(number) + ' ' + std::string(description);
        }
    }
    return std::string(number) + " unknown failure";
}

} // namespace vellum::cli
