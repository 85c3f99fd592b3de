/*
 * Answers ITypeLib queries for a library with a single type description. A caller reaches its
 * ITypeInfo by index or by GUID, and gives attributes from GetLibAttr back through
 * ReleaseTLibAttr.
 */
#pragma once

#include "tests/platform/test_server/greeter_ids.h"
#include "vellum/com/implements.h"

// The test server's type library: its attributes, its name and its one
// type, IGreeter; the rest of ITypeLib is not implemented.
class GreeterTypeLibrary final : public vellum::com::Implements<GreeterTypeLibrary, ITypeLib> {
public:
    // With a count of 1, index 0 is the one valid type index.
    STDMETHOD_(UINT, GetTypeInfoCount)() noexcept override { return 1; }
    STDMETHOD(GetTypeInfo)(UINT index, ITypeInfo** type_info) noexcept override;
    STDMETHOD(GetTypeInfoType)(UINT index, TYPEKIND* kind) noexcept override;
    STDMETHOD(GetTypeInfoOfGuid)(REFGUID guid, ITypeInfo** type_info) noexcept override;
    STDMETHOD(GetLibAttr)(TLIBATTR** attributes) noexcept override;
    STDMETHOD(GetTypeComp)(ITypeComp**) noexcept override { return E_NOTIMPL; }
    // In ITypeLib, index -1 asks about the library itself.
    STDMETHOD(GetDocumentation)
    (INT index, BSTR* name, BSTR* doc_string, DWORD* help_context, BSTR* help_file) noexcept override;
    STDMETHOD(IsName)(LPOLESTR, ULONG, BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(FindName)(LPOLESTR, ULONG, ITypeInfo**, MEMBERID*, USHORT*) noexcept override { return E_NOTIMPL; }
    // Pairs with GetLibAttr, which must allocate with new.
    STDMETHOD_(void, ReleaseTLibAttr)(TLIBATTR* attributes) noexcept override { delete attributes; }
};
