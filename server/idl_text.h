#pragma once

// VellumServer.idl, the type library's source for a Windows build, as the
// registration record and the member tables describe the library.

#include <string>

namespace vellum::server {

// The whole file, byte for byte as committed. Throws std::bad_alloc.
std::string idl_text();

} // namespace vellum::server
