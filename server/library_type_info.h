#pragma once

// The type information of one entry of the type library, an interface
// (described in its dispatch form from its member table) or a class with
// its one default interface, or of a dual interface's vtable form, which
// the dispatch form refers to and the library does not list. Interfaces
// derive from the standard library's IDispatch and colours are its
// OLE_COLOR.

#include <array>
#include <string_view>
#include <tuple>

#include "vellum/com/implements.h"
#include "vellum/server/library_description.h"

namespace vellum::server {

class LibraryTypeInfo final : public com::Implements<LibraryTypeInfo, ITypeInfo> {
public:
    static constexpr UINT class_count = std::tuple_size_v<decltype(library_classes)>;
    static constexpr UINT interface_count = class_count + std::tuple_size_v<decltype(library_added_interfaces)>;
    // Interface, class, interface, class, ..., then the added interfaces;
    // entries are also the reference handles GetRefTypeInfo takes. The
    // vtable forms follow, one for each interface in that order, then the
    // standard library's types.
    static constexpr UINT entry_count = class_count + interface_count;
    static constexpr HREFTYPE first_vtable_form = entry_count;
    static constexpr HREFTYPE dispatch_reference = 0x100;
    static constexpr HREFTYPE colour_reference = 0x101;
    // The standard library's records that the inherited IDispatch
    // functions take, by name, from this reference on.
    static constexpr HREFTYPE first_record_reference = 0x102;
    static constexpr std::array<std::u16string_view, 3> standard_records{u"GUID", u"DISPPARAMS", u"EXCEPINFO"};
    // The name the vtable form gives a member's [out, retval] parameter.
    static constexpr std::u16string_view result_parameter_name = u"value";

    static TYPEKIND kind_of(UINT entry) noexcept;
    static const GUID& guid_of(UINT entry) noexcept;
    static std::u16string_view name_of(UINT entry) noexcept;
    // The member table of an interface's entry.
    static const MemberTable& interface_of(UINT entry) noexcept;

    // An entry or a vtable form (below the standard library's references).
    explicit LibraryTypeInfo(HREFTYPE reference) noexcept : reference_(reference) {}

    STDMETHOD(GetTypeAttr)(TYPEATTR** attributes) noexcept override;
    STDMETHOD(GetTypeComp)(ITypeComp**) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetFuncDesc)(UINT index, FUNCDESC** description) noexcept override;
    STDMETHOD(GetVarDesc)(UINT, VARDESC**) noexcept override { return TYPE_E_ELEMENTNOTFOUND; }
    STDMETHOD(GetNames)(MEMBERID member, BSTR* names, UINT max_names, UINT* name_count) noexcept override;
    STDMETHOD(GetRefTypeOfImplType)(UINT index, HREFTYPE* reference) noexcept override;
    STDMETHOD(GetImplTypeFlags)(UINT index, INT* flags) noexcept override;
    STDMETHOD(GetIDsOfNames)(LPOLESTR* names, UINT name_count, MEMBERID* members) noexcept override;
    // Calls instance, an object of this interface, through its own IDispatch.
    STDMETHOD(Invoke)
    (PVOID instance, MEMBERID member, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
        UINT* argument_error) noexcept override;
    STDMETHOD(GetDocumentation)
    (MEMBERID member, BSTR* name, BSTR* doc_string, DWORD* help_context, BSTR* help_file) noexcept override;
    STDMETHOD(GetDllEntry)(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) noexcept override
    {
        return TYPE_E_ELEMENTNOTFOUND;
    }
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
    // An interface's place among the interfaces (of its vtable form), from
    // its entry, and the entry from the place.
    static UINT interface_place(UINT entry) noexcept;
    static UINT interface_entry(UINT place) noexcept;

    bool is_vtable_form() const noexcept { return reference_ >= first_vtable_form; }
    // The library entry: of a vtable form, its dispatch form's.
    UINT entry() const noexcept
    {
        return is_vtable_form() ? interface_entry(reference_ - first_vtable_form) : reference_;
    }
    bool is_interface() const noexcept { return kind_of(entry()) == TKIND_DISPATCH; }
    // The functions the dispatch form lists before the members: the seven
    // inherited ones; the vtable form's inherited slots are not its own.
    UINT inherited_count() const noexcept;
    // Of a class's entry.
    const LibraryClass& library_class() const noexcept { return library_classes[entry() / 2]; }
    // Of an interface's.
    const MemberTable& table() const noexcept { return interface_of(entry()); }

    HREFTYPE reference_;
};

} // namespace vellum::server
