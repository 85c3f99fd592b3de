#pragma once

// The file of the server library itself, which registration writes and
// the type library is read from.

#include <string>

namespace vellum::server {

// Empty when the platform cannot tell.
std::u16string module_path();

} // namespace vellum::server
