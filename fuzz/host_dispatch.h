#pragma once

// The host's own object in the dispatch fuzz target: what the server gets
// as a canvas or as a foreign selection. It answers every name and call,
// or fails them the way it was last told to. It holds no reference to
// anything, so it never closes a cycle with the server's objects.

#include <cstdint>

#include "vellum/com/implements.h"
#include "vellum/com/system.h"

namespace vellum::fuzz {

class HostDispatch final : public com::Implements<HostDispatch, IDispatch> {
public:
    // The low three bits of choice pick how it answers (all names and
    // values; unknown names; an exception by scode, by wCode or deferred;
    // a bare failure, with or without error information), the next three
    // the type of the values it gives (EMPTY, NULL, I4, R8, BSTR, DISPATCH).
    void behave(uint8_t choice) noexcept { behaviour_ = choice; }

    STDMETHOD(GetTypeInfoCount)(UINT* count) noexcept override;
    STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetIDsOfNames)
    (REFIID riid, LPOLESTR* names, UINT name_count, LCID locale, DISPID* dispids) noexcept override;
    // Reads every argument it is given, through references too, so the
    // sanitizers see a call the server made from freed or bad storage.
    STDMETHOD(Invoke)
    (DISPID member, REFIID riid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
        UINT* argument_error) noexcept override;

private:
    uint8_t behaviour_ = 0;
};

} // namespace vellum::fuzz
