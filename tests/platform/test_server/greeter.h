/*
 * Declares a COM object for late-bound calls: a caller turns a name into a DISPID with
 * GetIDsOfNames and hands that to Invoke together with the arguments.
 */
#pragma once

#include "tests/platform/test_server/greeter_ids.h"
#include "vellum/com/bstr.h"
#include "vellum/com/implements.h"

// The test server's object, reached by name through IDispatch.
class Greeter final : public vellum::com::Implements<Greeter, IGreeter, ISupportErrorInfo> {
public:
    STDMETHOD(GetTypeInfoCount)(UINT* count) noexcept override;
    STDMETHOD(GetTypeInfo)(UINT index, LCID locale, ITypeInfo** type_info) noexcept override;
    STDMETHOD(GetIDsOfNames)
    (REFIID riid, LPOLESTR* names, UINT name_count, LCID locale, DISPID* dispids) noexcept override;
    STDMETHOD(Invoke)
    (DISPID member, REFIID riid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
        UINT* argument_error) noexcept override;
    STDMETHOD(InterfaceSupportsErrorInfo)(REFIID riid) noexcept override;

private:
    // Takes argument_error as Invoke does, where IDispatch reports the rgvarg index of an
    // ill-typed argument.
    HRESULT add(const DISPPARAMS& parameters, VARIANT* result, UINT* argument_error);
    // Takes the flags because a property's get and put share one DISPID.
    HRESULT name(WORD flags, const DISPPARAMS& parameters, VARIANT* result);

    vellum::com::BStr name_;
};
