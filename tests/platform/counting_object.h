#pragma once

#include "vellum/platform_api/com.h"

namespace vellum::testing {

// A test double that counts its own references exactly and is never
// deleted by Release, so a test can read the count at any time. It answers
// IUnknown and IDispatch; its IDispatch members are not implemented.
class CountingObject final : public IDispatch {
public:
    ULONG references() const { return references_; }

    STDMETHOD(QueryInterface)(REFIID riid, void** object) override
    {
        if (riid != IID_IUnknown && riid != IID_IDispatch) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
    STDMETHOD_(ULONG, Release)() override { return --references_; }
    STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
    STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

private:
    ULONG references_ = 1;
};

} // namespace vellum::testing
