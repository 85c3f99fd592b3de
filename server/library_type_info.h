#pragma once

// The type information of one entry of the type library: an interface,
// described in its dispatch form from its member table, or a class with
// its one default interface.

#include <string_view>
#include <tuple>

#include "com/implements.h"
#include "server/library_description.h"
#include "server/module_state.h"

namespace vellum::server {

class LibraryTypeInfo final : public com::Implements<LibraryTypeInfo, ITypeInfo>, private ModuleObject {
public:
    // Interface, class, interface, class, ...; entries are also the
    // reference handles GetRefTypeInfo takes.
    static constexpr UINT entry_count = 2 * std::tuple_size_v<decltype(library_classes)>;
    static TYPEKIND kind_of(UINT entry) noexcept;
    static const GUID& guid_of(UINT entry) noexcept;
    static std::u16string_view name_of(UINT entry) noexcept;

    explicit LibraryTypeInfo(UINT entry) noexcept : entry_(entry) {}

    STDMETHOD(GetTypeAttr)(TYPEATTR** attributes) noexcept override;
    STDMETHOD(GetTypeComp)(ITypeComp**) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetFuncDesc)(UINT index, FUNCDESC** description) noexcept override;
    STDMETHOD(GetVarDesc)(UINT, VARDESC**) noexcept override { return TYPE_E_ELEMENTNOTFOUND; }
    STDMETHOD(GetNames)(MEMBERID member, BSTR* names, UINT max_names, UINT* name_count) noexcept override;
    STDMETHOD(GetRefTypeOfImplType)(UINT index, HREFTYPE* reference) noexcept override;
    STDMETHOD(GetImplTypeFlags)(UINT index, INT* flags) noexcept override;
    STDMETHOD(GetIDsOfNames)(LPOLESTR* names, UINT name_count, MEMBERID* members) noexcept override;
    // Calls instance, an object of this interface, through its own IDispatch.
    STDMETHOD(Invoke)(PVOID instance, MEMBERID member, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                      EXCEPINFO* exception, UINT* argument_error) noexcept override;
    STDMETHOD(GetDocumentation)(MEMBERID member, BSTR* name, BSTR* doc_string, DWORD* help_context,
                                BSTR* help_file) noexcept override;
    STDMETHOD(GetDllEntry)(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) noexcept override { return TYPE_E_ELEMENTNOTFOUND; }
    STDMETHOD(GetRefTypeInfo)(HREFTYPE reference, ITypeInfo** type_info) noexcept override;
    STDMETHOD(AddressOfMember)(MEMBERID, INVOKEKIND, PVOID*) noexcept override { return E_NOTIMPL; }
    // Classes are created through their class object, never through here.
    STDMETHOD(CreateInstance)(IUnknown*, REFIID, PVOID*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetMops)(MEMBERID, BSTR*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetContainingTypeLib)(ITypeLib** type_lib, UINT* index) noexcept override;
    STDMETHOD_(void, ReleaseTypeAttr)(TYPEATTR* attributes) noexcept override;
    STDMETHOD_(void, ReleaseFuncDesc)(FUNCDESC* description) noexcept override;
    STDMETHOD_(void, ReleaseVarDesc)(VARDESC*) noexcept override {}

private:
    bool is_interface() const noexcept { return kind_of(entry_) == TKIND_DISPATCH; }
    const LibraryClass& library_class() const noexcept { return library_classes[entry_ / 2]; }
    const MemberTable& table() const noexcept { return *library_class().default_interface; }

    UINT entry_;
};

} // namespace vellum::server
