#pragma once

// The type library, built from the registration record and the member
// tables: for each class its interface (a dual interface, described in its
// dispatch form) and then the class itself.

#include "vellum/com/implements.h"

namespace vellum::server {

class TypeLibrary final : public com::Implements<TypeLibrary, ITypeLib> {
public:
    STDMETHOD_(UINT, GetTypeInfoCount)() noexcept override;
    STDMETHOD(GetTypeInfo)(UINT index, ITypeInfo** type_info) noexcept override;
    STDMETHOD(GetTypeInfoType)(UINT index, TYPEKIND* kind) noexcept override;
    STDMETHOD(GetTypeInfoOfGuid)(REFGUID guid, ITypeInfo** type_info) noexcept override;
    STDMETHOD(GetLibAttr)(TLIBATTR** attributes) noexcept override;
    STDMETHOD(GetTypeComp)(ITypeComp**) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetDocumentation)
    (INT index, BSTR* name, BSTR* doc_string, DWORD* help_context, BSTR* help_file) noexcept override;
    STDMETHOD(IsName)(LPOLESTR, ULONG, BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(FindName)(LPOLESTR, ULONG, ITypeInfo**, MEMBERID*, USHORT*) noexcept override { return E_NOTIMPL; }
    STDMETHOD_(void, ReleaseTLibAttr)(TLIBATTR* attributes) noexcept override { delete attributes; }
};

// The type information of the library's interface iid, as an object's
// IDispatch::GetTypeInfo gives it: on Windows from the library embedded in
// the DLL, elsewhere from this one. TYPE_E_ELEMENTNOTFOUND for any other.
HRESULT interface_type_info(REFIID iid, ITypeInfo** type_info) noexcept;

// Whether iid is one of the library's interfaces.
bool library_describes(REFIID iid) noexcept;

} // namespace vellum::server
