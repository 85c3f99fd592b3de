/*
 * Fetches the module's hostHooks property on first use and keeps that handle for later calls.
 */
#include "vellum/web/host_hooks.h"

namespace vellum::web {

const emscripten::val& host_hooks()
{
    static const emscripten::val hooks = emscripten::val::module_property("hostHooks");
    return hooks;
}

} // namespace vellum::web
