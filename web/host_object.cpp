/*
 * Reaches a host's members through hooks that answer with a marker on failure, which checked turns
 * into a C++ exception.
 */
#include "vellum/web/host_object.h"

#include "vellum/tokens/error_codes.h"
#include "vellum/web/host_error.h"
#include "vellum/web/host_hooks.h"

namespace vellum::web {

using emscripten::val;

val HostObject::checked(val answer)
{
    // Fetched once and kept; strictlyEquals compares by JavaScript identity.
    static const val failed = host_hooks()["failed"];
    static const val missing = host_hooks()["missing"];
    if (answer.strictlyEquals(failed)) {
        throw HostError(host_hooks().call<val>("takeThrown"));
    }
    if (answer.strictlyEquals(missing)) {
        throw errors::member_not_supported_error();
    }
    return answer;
}

val HostObject::get(const char* name) const { return checked(host_hooks().call<val>("hostGet", object_, val(name))); }

void HostObject::set(const char* name, const val& value) const
{
    // The answer matters only for what checked may throw.
    checked(host_hooks().call<val>("hostSet", object_, val(name), value));
}

} // namespace vellum::web
