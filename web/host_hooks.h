#pragma once

#include <emscripten/val.h>

namespace vellum::web {

// The object of JavaScript functions through which the module reaches
// hosts and reports failures (hostHooks in src/vellum.js), given to the
// module when it is made.
const emscripten::val& host_hooks();

} // namespace vellum::web
