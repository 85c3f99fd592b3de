#pragma once

#include "vellum/platform_api/com.h"

namespace vellum::testing {

// Calls an argument-less entry point (DllRegisterServer, ...) of the server
// library at path, as a registration tool does.
HRESULT call_server_entry_point(const char* path, const char* entry_point);

} // namespace vellum::testing
