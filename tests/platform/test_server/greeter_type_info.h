/*
 * Describes one dispatch interface to callers that ask for type information at run time. The stubs
 * return E_NOTIMPL without touching their out-parameters, so a caller must test the result before
 * reading them. Attributes obtained from GetTypeAttr stay with the caller until it passes them to
 * ReleaseTypeAttr.
 */
#pragma once

#include "tests/platform/test_server/greeter_ids.h"
#include "vellum/com/implements.h"

// The type description of IGreeter: its attributes and its name; the rest
// of ITypeInfo is not implemented.
class GreeterTypeInfo final : public vellum::com::Implements<GreeterTypeInfo, ITypeInfo> {
public:
    STDMETHOD(GetTypeAttr)(TYPEATTR** attributes) noexcept override;
    STDMETHOD(GetTypeComp)(ITypeComp**) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetFuncDesc)(UINT, FUNCDESC**) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetVarDesc)(UINT, VARDESC**) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetNames)(MEMBERID, BSTR*, UINT, UINT*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetRefTypeOfImplType)(UINT, HREFTYPE*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetImplTypeFlags)(UINT, INT*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetIDsOfNames)(LPOLESTR*, UINT, MEMBERID*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(Invoke)(PVOID, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) noexcept override
    {
        return E_NOTIMPL;
    }
    STDMETHOD(GetDocumentation)
    (MEMBERID member, BSTR* name, BSTR* doc_string, DWORD* help_context, BSTR* help_file) noexcept override;
    STDMETHOD(GetDllEntry)(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetRefTypeInfo)(HREFTYPE, ITypeInfo**) noexcept override { return E_NOTIMPL; }
    STDMETHOD(AddressOfMember)(MEMBERID, INVOKEKIND, PVOID*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(CreateInstance)(IUnknown*, REFIID, PVOID*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetMops)(MEMBERID, BSTR*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetContainingTypeLib)(ITypeLib**, UINT*) noexcept override { return E_NOTIMPL; }
    // Plain delete, so GetTypeAttr has to hand out a single TYPEATTR made with new; memory from
    // another allocator or an array would not match. Null does no harm here, since delete ignores
    // it.
    STDMETHOD_(void, ReleaseTypeAttr)(TYPEATTR* attributes) noexcept override { delete attributes; }
    // Nothing to free here or in ReleaseVarDesc, because GetFuncDesc and GetVarDesc never hand out
    // a description.
    STDMETHOD_(void, ReleaseFuncDesc)(FUNCDESC*) noexcept override {}
    STDMETHOD_(void, ReleaseVarDesc)(VARDESC*) noexcept override {}
};
