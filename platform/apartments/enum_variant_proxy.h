#pragma once

// EnumVariantProxy: the IEnumVARIANT face of a DispatchProxy, as the
// platform's own marshaller carries enumerators (they have no type
// information to build a face from). Its IUnknown entries lead to the
// DispatchProxy (one identity); each call runs on the enumerator's thread,
// and the items Next gives travel back as values do (objects as proxies
// for the calling apartment), as does the enumerator Clone makes.

#include "vellum/platform_api/com.h"

namespace vellum::platform {

class DispatchProxy;

class EnumVariantProxy final : public IEnumVARIANT {
public:
    // The face of owner, which holds it and outlives it.
    explicit EnumVariantProxy(DispatchProxy& owner) noexcept : owner_(owner) {}
    EnumVariantProxy(const EnumVariantProxy&) = delete;
    EnumVariantProxy& operator=(const EnumVariantProxy&) = delete;

    void* as_interface() noexcept { return static_cast<IEnumVARIANT*>(this); }

    STDMETHOD(QueryInterface)(REFIID riid, void** object) noexcept override;
    STDMETHOD_(ULONG, AddRef)() noexcept override;
    STDMETHOD_(ULONG, Release)() noexcept override;

    // As the enumerator answers. Next gives no item when one of them
    // cannot travel (its failure, with every item the enumerator gave
    // released); E_INVALIDARG for null items, or a null fetched with a
    // count other than 1.
    STDMETHOD(Next)(ULONG count, VARIANT* items, ULONG* fetched) noexcept override;
    STDMETHOD(Skip)(ULONG count) noexcept override;
    STDMETHOD(Reset)() noexcept override;
    STDMETHOD(Clone)(IEnumVARIANT** copy) noexcept override;

private:
    DispatchProxy& owner_;
};

} // namespace vellum::platform
