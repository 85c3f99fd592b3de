#include "vellum/platform/values/standard_type_library.h"

#include <array>
#include <new>

#include "vellum/com/bstr.h"
#include "vellum/com/implements.h"
#include "vellum/com/standard_types.h"
#include "vellum/platform/out_of_memory.h"
#include "vellum/platform_api/result_codes.h"
#include "vellum/platform_api/sys_string.h"

namespace vellum::platform {

namespace {

using com::ComPtr;
using com::LIBID_stdole2;

struct StandardType {
    std::u16string_view name;
    GUID guid;
    TYPEKIND kind;
    WORD flags;
    // Interfaces: the vtable's slots, their base's included; the base's
    // entry, or -1.
    WORD slots;
    int base;
    // Aliases: the type they stand for.
    VARTYPE alias;
    // Records: their size (their fields are not described).
    ULONG size = 0;
};

constexpr int unknown_entry = 0;
constexpr int dispatch_entry = 1;

// The records are those IDispatch's functions take, named for the type
// information that describes those functions; they have no GUID.
constexpr std::array<StandardType, 6> standard_types{{
    {u"IUnknown", IID_IUnknown, TKIND_INTERFACE, TYPEFLAG_FHIDDEN, 3, -1, VT_EMPTY},
    {u"IDispatch", IID_IDispatch, TKIND_INTERFACE, TYPEFLAG_FRESTRICTED, 7, unknown_entry, VT_EMPTY},
    {u"OLE_COLOR", com::GUID_OLE_COLOR, TKIND_ALIAS, 0, 0, -1, VT_UI4},
    {u"GUID", GUID_NULL, TKIND_RECORD, 0, 0, -1, VT_EMPTY, sizeof(GUID)},
    {u"DISPPARAMS", GUID_NULL, TKIND_RECORD, 0, 0, -1, VT_EMPTY, sizeof(DISPPARAMS)},
    {u"EXCEPINFO", GUID_NULL, TKIND_RECORD, 0, 0, -1, VT_EMPTY, sizeof(EXCEPINFO)},
}};
static_assert(standard_types[dispatch_entry].guid == IID_IDispatch);

HRESULT documentation(std::u16string_view text, BSTR* name, BSTR* doc_string, DWORD* help_context, BSTR* help_file)
{
    if (doc_string != nullptr) {
        *doc_string = nullptr;
    }
    if (help_context != nullptr) {
        *help_context = 0;
    }
    if (help_file != nullptr) {
        *help_file = nullptr;
    }
    return name == nullptr ? S_OK : com::BStr(text).copy_to(name);
}

HRESULT entry_type_info(UINT entry, ITypeInfo** type_info) noexcept;

class StandardTypeInfo final : public com::Implements<StandardTypeInfo, ITypeInfo> {
public:
    explicit StandardTypeInfo(UINT entry) noexcept : entry_(entry), type_(standard_types[entry]) {}

    STDMETHOD(GetTypeAttr)(TYPEATTR** attributes) noexcept override
    {
        if (attributes == nullptr) {
            return E_INVALIDARG;
        }
        auto* made = new (std::nothrow) TYPEATTR{};
        *attributes = made;
        if (made == nullptr) {
            return E_OUTOFMEMORY;
        }
        made->guid = type_.guid;
        made->memidConstructor = MEMBERID_NIL;
        made->memidDestructor = MEMBERID_NIL;
        made->typekind = type_.kind;
        made->wTypeFlags = type_.flags;
        made->cImplTypes = type_.base >= 0 ? 1 : 0;
        made->cbSizeVft = static_cast<WORD>(type_.slots * sizeof(void*));
        made->cbAlignment = sizeof(void*);
        made->cbSizeInstance = type_.kind == TKIND_RECORD  ? type_.size
                               : type_.kind == TKIND_ALIAS ? sizeof(ULONG)
                                                           : sizeof(void*);
        made->tdescAlias.vt = type_.alias;
        return S_OK;
    }
    STDMETHOD(GetTypeComp)(ITypeComp**) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetFuncDesc)(UINT, FUNCDESC** description) noexcept override
    {
        if (description != nullptr) {
            *description = nullptr;
        }
        return TYPE_E_ELEMENTNOTFOUND;
    }
    STDMETHOD(GetVarDesc)(UINT, VARDESC** description) noexcept override
    {
        if (description != nullptr) {
            *description = nullptr;
        }
        return TYPE_E_ELEMENTNOTFOUND;
    }
    STDMETHOD(GetNames)(MEMBERID, BSTR*, UINT, UINT* name_count) noexcept override
    {
        if (name_count != nullptr) {
            *name_count = 0;
        }
        return TYPE_E_ELEMENTNOTFOUND;
    }
    STDMETHOD(GetRefTypeOfImplType)(UINT index, HREFTYPE* reference) noexcept override
    {
        if (reference == nullptr) {
            return E_INVALIDARG;
        }
        if (type_.base < 0 || index != 0) {
            return TYPE_E_ELEMENTNOTFOUND;
        }
        *reference = static_cast<HREFTYPE>(type_.base);
        return S_OK;
    }
    STDMETHOD(GetImplTypeFlags)(UINT index, INT* flags) noexcept override
    {
        if (flags == nullptr) {
            return E_INVALIDARG;
        }
        if (type_.base < 0 || index != 0) {
            return TYPE_E_ELEMENTNOTFOUND;
        }
        *flags = 0;
        return S_OK;
    }
    STDMETHOD(GetIDsOfNames)(LPOLESTR*, UINT, MEMBERID*) noexcept override { return DISP_E_UNKNOWNNAME; }
    STDMETHOD(Invoke)(PVOID, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) noexcept override
    {
        return DISP_E_MEMBERNOTFOUND;
    }
    STDMETHOD(GetDocumentation)
    (MEMBERID member, BSTR* name, BSTR* doc_string, DWORD* help_context, BSTR* help_file) noexcept override
    {
        if (member != MEMBERID_NIL) {
            return TYPE_E_ELEMENTNOTFOUND;
        }
        return unless_out_of_memory(E_OUTOFMEMORY,
            [&] { return documentation(type_.name, name, doc_string, help_context, help_file); });
    }
    STDMETHOD(GetDllEntry)(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) noexcept override
    {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    STDMETHOD(GetRefTypeInfo)(HREFTYPE reference, ITypeInfo** type_info) noexcept override
    {
        return entry_type_info(reference, type_info);
    }
    STDMETHOD(AddressOfMember)(MEMBERID, INVOKEKIND, PVOID*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(CreateInstance)(IUnknown*, REFIID, PVOID*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetMops)(MEMBERID, BSTR*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetContainingTypeLib)(ITypeLib** type_lib, UINT* index) noexcept override
    {
        if (type_lib == nullptr) {
            return E_INVALIDARG;
        }
        if (index != nullptr) {
            *index = entry_;
        }
        return standard_type_library(type_lib);
    }
    STDMETHOD_(void, ReleaseTypeAttr)(TYPEATTR* attributes) noexcept override { delete attributes; }
    STDMETHOD_(void, ReleaseFuncDesc)(FUNCDESC*) noexcept override {}
    STDMETHOD_(void, ReleaseVarDesc)(VARDESC*) noexcept override {}

private:
    const UINT entry_;
    const StandardType& type_;
};

HRESULT entry_type_info(UINT entry, ITypeInfo** type_info) noexcept
{
    if (type_info == nullptr) {
        return E_INVALIDARG;
    }
    *type_info = nullptr;
    if (entry >= standard_types.size()) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    return unless_out_of_memory(E_OUTOFMEMORY, [&] { return com::make<StandardTypeInfo>(entry).copy_to(type_info); });
}

class StandardTypeLibrary final : public com::Implements<StandardTypeLibrary, ITypeLib> {
public:
    STDMETHOD_(UINT, GetTypeInfoCount)() noexcept override { return static_cast<UINT>(standard_types.size()); }
    STDMETHOD(GetTypeInfo)(UINT index, ITypeInfo** type_info) noexcept override
    {
        return entry_type_info(index, type_info);
    }
    STDMETHOD(GetTypeInfoType)(UINT index, TYPEKIND* kind) noexcept override
    {
        if (kind == nullptr) {
            return E_INVALIDARG;
        }
        if (index >= standard_types.size()) {
            return TYPE_E_ELEMENTNOTFOUND;
        }
        *kind = standard_types[index].kind;
        return S_OK;
    }
    STDMETHOD(GetTypeInfoOfGuid)(REFGUID guid, ITypeInfo** type_info) noexcept override
    {
        for (UINT entry = 0; entry < standard_types.size(); ++entry) {
            if (standard_types[entry].kind != TKIND_RECORD && standard_types[entry].guid == guid) {
                return entry_type_info(entry, type_info);
            }
        }
        if (type_info != nullptr) {
            *type_info = nullptr;
        }
        return TYPE_E_ELEMENTNOTFOUND;
    }
    STDMETHOD(GetLibAttr)(TLIBATTR** attributes) noexcept override
    {
        if (attributes == nullptr) {
            return E_INVALIDARG;
        }
        *attributes = new (std::nothrow) TLIBATTR{LIBID_stdole2, LOCALE_NEUTRAL, SYS_WIN32, com::stdole2_major_version,
            com::stdole2_minor_version, 0};
        return *attributes != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHOD(GetTypeComp)(ITypeComp**) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetDocumentation)
    (INT index, BSTR* name, BSTR* doc_string, DWORD* help_context, BSTR* help_file) noexcept override
    {
        if (index < -1 || index >= static_cast<INT>(standard_types.size())) {
            return TYPE_E_ELEMENTNOTFOUND;
        }
        return unless_out_of_memory(E_OUTOFMEMORY, [&] {
            return documentation(index == -1 ? u"stdole" : standard_types[static_cast<size_t>(index)].name, name,
                doc_string, help_context, help_file);
        });
    }
    STDMETHOD(IsName)(LPOLESTR, ULONG, BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHOD(FindName)(LPOLESTR, ULONG, ITypeInfo**, MEMBERID*, USHORT*) noexcept override { return E_NOTIMPL; }
    STDMETHOD_(void, ReleaseTLibAttr)(TLIBATTR* attributes) noexcept override { delete attributes; }
};

} // namespace

HRESULT standard_type_library(ITypeLib** type_lib) noexcept
{
    if (type_lib == nullptr) {
        return E_INVALIDARG;
    }
    *type_lib = nullptr;
    return unless_out_of_memory(E_OUTOFMEMORY, [&] { return com::make<StandardTypeLibrary>().copy_to(type_lib); });
}

} // namespace vellum::platform
