#pragma once

// Reading and writing the registry's string values by path, for the
// platform's own functions, through the public registry functions.

#include <optional>
#include <string>
#include <vector>

#include "vellum/platform/out_of_memory.h"
#include "vellum/platform_api/guid.h"
#include "vellum/platform_api/registry.h"

namespace vellum::platform {

// Thrown by the functions below when the registry's file itself fails
// (ERROR_REGISTRY_CORRUPT, ERROR_REGISTRY_IO_FAILED), is not trusted
// (ERROR_ACCESS_DENIED) or stays locked (ERROR_TIMEOUT), which callers report
// as it is rather than as a key that is missing.
struct RegistryFailure {
    LSTATUS status;
};

// The result that a registry failure gives clients: the file's own failures
// as they are, any other as otherwise.
HRESULT registry_result(LSTATUS status, HRESULT otherwise);

// The boundary of a platform C name that looks the registry up: what work
// returns, E_OUTOFMEMORY when it runs out of memory, or the failure of the
// registry's file that it threw.
template <class Work>
HRESULT unless_registry_fails(Work&& work) noexcept
{
    return unless_out_of_memory(E_OUTOFMEMORY, [&]() -> HRESULT {
        try {
            return work();
        } catch (const RegistryFailure& failure) {
            return HRESULT_FROM_WIN32(failure.status);
        }
    });
}

// The braced text of guid, as registry keys name identifiers.
std::u16string guid_text(REFGUID guid);

// The value name (null: the default value) of root\path, or none when the
// key or the value is missing.
std::optional<std::u16string> registry_text(HKEY root, const std::u16string& path, LPCWSTR name = nullptr);
// Sets value name of root\path, creating the key; the status of the first
// failing call.
LSTATUS set_registry_text(HKEY root, const std::u16string& path, LPCWSTR name, const std::u16string& text);
// The names of the subkeys of root\path; none when it is missing.
std::vector<std::u16string> registry_subkeys(HKEY root, const std::u16string& path);
// Deletes root\path when it has neither subkeys nor values, as
// unregistration leaves no empty keys; a missing key counts as deleted.
LSTATUS delete_empty_key(HKEY root, const std::u16string& path);

} // namespace vellum::platform
