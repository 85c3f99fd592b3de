#pragma once

// InterfaceProxy: the early-bound face of a DispatchProxy for one dual or
// automation-compatible interface, made at run time from the interface's
// registered type information, as the standard automation marshaller
// does. Its vtable's IUnknown entries lead to the DispatchProxy (one
// identity), its IDispatch entries through it to the interface's own
// IDispatch on the object; each of the interface's own entries is a
// libffi closure that carries the call, with its arguments, to the
// object's apartment, calls the same entry of the object's interface there
// and carries back the result, the [out, retval] value (an interface
// pointer as a proxy of that interface) and error information.

#include <memory>

#include "vellum/platform_api/com.h"

namespace vellum::platform {

class DispatchProxy;
struct ProxyLayout;

class InterfaceProxy {
public:
    // The face for iid of owner, which holds it and outlives it; null when
    // iid is not registered as a dual or automation-compatible interface
    // whose types travel. Throws std::bad_alloc.
    static std::unique_ptr<InterfaceProxy> made_for(DispatchProxy& owner, REFIID iid);
    InterfaceProxy(const InterfaceProxy&) = delete;
    InterfaceProxy& operator=(const InterfaceProxy&) = delete;

    // The face as the interface pointer clients call.
    void* as_interface() noexcept { return this; }
    DispatchProxy& owner() const noexcept { return owner_; }
    const ProxyLayout& layout() const noexcept { return layout_; }
    const IID& layout_iid() const noexcept;

private:
    InterfaceProxy(DispatchProxy& owner, const ProxyLayout& layout) noexcept;

    // First, as in every interface pointer.
    void* const* vtable_;
    DispatchProxy& owner_;
    const ProxyLayout& layout_;
};

} // namespace vellum::platform
