/*
 * Hands a caught C++ failure to the hook "fail": a library error is first rebuilt by "makeError",
 * a host's exception goes as it is.
 */
#include "vellum/web/boundary.h"

#include "vellum/web/host_hooks.h"

namespace vellum::web {

using emscripten::val;

void report_failure(const Error& error)
{
    host_hooks().call<void>("fail",
        host_hooks().call<val>("makeError", error.number(), error.source(), error.description()));
}

void report_failure(const HostError& error) { host_hooks().call<void>("fail", error.value()); }

} // namespace vellum::web
