#pragma once

#include <cairo.h>

namespace vellum {

// Nothing for success; else the library's error for a failed Cairo status:
// the out-of-memory file error, or the invalid-argument error for any
// other failure (a context or surface that Cairo has given up on).
void throw_if_failed(cairo_status_t status);

} // namespace vellum
