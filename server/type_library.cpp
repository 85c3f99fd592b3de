/*
 * Answers type library calls from LibraryTypeInfo's entries, which are numbered from 0 and stand
 * for classes and their interfaces. Lookups by index and by GUID meet in entry_type_info, which
 * makes a new LibraryTypeInfo for the entry; both pass -1 when there is no such entry. Type
 * information for a live object goes through interface_type_info instead, which on Windows reads
 * the library embedded in the module.
 */
#include "vellum/server/type_library.h"

#include <new>

#include "vellum/server/error_result.h"
#include "vellum/server/guids.h"
#include "vellum/server/library_description.h"
#include "vellum/server/library_type_info.h"
#include "vellum/server/type_documentation.h"

#ifdef _WIN32
#include "vellum/com/ole_text.h"
#include "vellum/server/module_path.h"
#endif

namespace vellum::server {

namespace {

// The entry index of guid, a class or its interface; -1 when it has none.
int entry_of(REFGUID guid)
{
    for (UINT entry = 0; entry < LibraryTypeInfo::entry_count; ++entry) {
        if (LibraryTypeInfo::guid_of(entry) == guid) {
            return static_cast<int>(entry);
        }
    }
    return -1;
}

// Clears the result before testing entry, so a failed lookup leaves null and not an old pointer.
HRESULT entry_type_info(int entry, ITypeInfo** type_info)
{
    if (type_info == nullptr) {
        return E_INVALIDARG;
    }
    *type_info = nullptr;
    if (entry < 0 || static_cast<UINT>(entry) >= LibraryTypeInfo::entry_count) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    // Made inside to_hresult because the callers are noexcept: an exception leaving them would end
    // the program.
    return to_hresult([&] { return com::make<LibraryTypeInfo>(static_cast<UINT>(entry)).copy_to(type_info); });
}

} // namespace

UINT TypeLibrary::GetTypeInfoCount() noexcept { return LibraryTypeInfo::entry_count; }

HRESULT TypeLibrary::GetTypeInfo(UINT index, ITypeInfo** type_info) noexcept
{
    // The range is tested while index is unsigned, so the cast to int keeps its value.
    return entry_type_info(index < LibraryTypeInfo::entry_count ? static_cast<int>(index) : -1, type_info);
}

HRESULT TypeLibrary::GetTypeInfoType(UINT index, TYPEKIND* kind) noexcept
{
    if (kind == nullptr) {
        return E_INVALIDARG;
    }
    if (index >= LibraryTypeInfo::entry_count) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    *kind = LibraryTypeInfo::kind_of(index);
    return S_OK;
}

HRESULT TypeLibrary::GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** type_info) noexcept
{
    return entry_type_info(entry_of(guid), type_info);
}

// The caller owns the block until it passes it to ReleaseTLibAttr, which deletes it; the two must
// keep to matching new and delete.
HRESULT TypeLibrary::GetLibAttr(TLIBATTR** attributes) noexcept
{
    if (attributes == nullptr) {
        return E_INVALIDARG;
    }
    *attributes = new (std::nothrow)
        TLIBATTR{LIBID_VellumServer, library_locale, library_system, library_major_version, library_minor_version, 0};
    return *attributes != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT TypeLibrary::GetDocumentation(INT index, BSTR* name, BSTR* doc_string, DWORD* help_context,
    BSTR* help_file) noexcept
{
    // Index -1 means the library itself. entry_count is cast to INT because, compared as unsigned,
    // -1 would become a huge index and be refused.
    if (index < -1 || index >= static_cast<INT>(LibraryTypeInfo::entry_count)) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    const std::u16string_view text = index == -1 ? library_name : LibraryTypeInfo::name_of(static_cast<UINT>(index));
    return named_documentation(text, name, doc_string, help_context, help_file);
}

HRESULT interface_type_info(REFIID iid, ITypeInfo** type_info) noexcept
{
#ifdef _WIN32
    // The library embedded in the DLL and registered is the one clients
    // know; handing out another under the same identifier would give them two.
    if (type_info == nullptr) {
        return E_INVALIDARG;
    }
    *type_info = nullptr;
    // Tested before the load, so an unknown iid opens no file and a class's GUID is refused.
    if (!library_describes(iid)) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    return to_hresult([&] {
        com::ComPtr<ITypeLib> embedded;
        // REGKIND_NONE loads the library without registering it.
        const HRESULT loaded = LoadTypeLibEx(com::ole_text(module_path().c_str()), REGKIND_NONE, embedded.put());
        return FAILED(loaded) ? loaded : embedded->GetTypeInfoOfGuid(iid, type_info);
    });
#else
    const int entry = entry_of(iid);
    return entry_type_info(
        entry >= 0 && LibraryTypeInfo::kind_of(static_cast<UINT>(entry)) == TKIND_DISPATCH ? entry : -1, type_info);
#endif
}

bool library_describes(REFIID iid) noexcept
{
    const int entry = entry_of(iid);
    // entry_of finds classes too, so the kind decides. The sign is tested first, as -1 cast to
    // UINT would lie past the last entry.
    return entry >= 0 && LibraryTypeInfo::kind_of(static_cast<UINT>(entry)) == TKIND_DISPATCH;
}

} // namespace vellum::server
