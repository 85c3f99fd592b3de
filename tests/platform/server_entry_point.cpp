/*
 * Loads a server library, runs one exported function that takes no arguments and unloads the
 * library again, answering E_FAIL when either the library or the function cannot be found.
 */
#include "tests/platform/server_entry_point.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace vellum::testing {

HRESULT call_server_entry_point(const char* path, const char* entry_point)
{
    void* library = ::dlopen(path, RTLD_NOW);
    EXPECT_NE(library, nullptr) << ::dlerror();
    if (library == nullptr) {
        return E_FAIL;
    }
    const auto function = reinterpret_cast<HRESULT (*)()>(::dlsym(library, entry_point));
    EXPECT_NE(function, nullptr) << entry_point;
    const HRESULT result = function != nullptr ? function() : E_FAIL;
    ::dlclose(library);
    return result;
}

} // namespace vellum::testing
