#pragma once

#include <emscripten/val.h>

#include "vellum/web/host_hooks.h"

namespace vellum::web {

// A host's JavaScript object reached by member name. Each access goes
// through the module's host hooks, which catch what the member throws and
// answer with a marker, so that the failure is thrown here as a HostError
// and never unwinds C++ frames as a JavaScript exception. A member the
// object lacks throws the member-not-supported error.
class HostObject {
public:
    explicit HostObject(emscripten::val object) : object_(std::move(object)) {}

    const emscripten::val& object() const noexcept { return object_; }

    emscripten::val get(const char* name) const;
    void set(const char* name, const emscripten::val& value) const;

    template <typename... Arguments>
    emscripten::val call(const char* name, Arguments&&... arguments) const
    {
        return checked(host_hooks().call<emscripten::val>("hostCall", object_, emscripten::val(name),
            emscripten::val(std::forward<Arguments>(arguments))...));
    }

private:
    // The answer of a hook, or the host's exception thrown as a HostError.
    static emscripten::val checked(emscripten::val answer);

    emscripten::val object_;
};

} // namespace vellum::web
