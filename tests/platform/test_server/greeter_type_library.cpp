/*
 * Serves a library of one type, whose index is 0. Each request for that type makes a new
 * GreeterTypeInfo, so callers share no description object.
 */
#include "tests/platform/test_server/greeter_type_library.h"

#include <new>

#include "tests/platform/test_server/greeter_type_info.h"
#include "tests/platform/test_server/named_documentation.h"

HRESULT GreeterTypeLibrary::GetTypeInfo(UINT index, ITypeInfo** type_info) noexcept
{
    *type_info = nullptr;
    if (index != 0) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    return vellum::com::make<GreeterTypeInfo>().copy_to(type_info);
}

HRESULT GreeterTypeLibrary::GetTypeInfoType(UINT index, TYPEKIND* kind) noexcept
{
    if (index != 0) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    *kind = TKIND_DISPATCH;
    return S_OK;
}

HRESULT GreeterTypeLibrary::GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** type_info) noexcept
{
    *type_info = nullptr;
    // Any other identifier leaves the caller's pointer null, as cleared above.
    return guid == IID_IGreeter ? GetTypeInfo(0, type_info) : TYPE_E_ELEMENTNOTFOUND;
}

// The structure is allocated for the caller, who returns it through ReleaseTLibAttr. Its version
// fields say 1.0.
HRESULT GreeterTypeLibrary::GetLibAttr(TLIBATTR** attributes) noexcept
{
    *attributes = new (std::nothrow) TLIBATTR{LIBID_GreeterLibrary, LOCALE_NEUTRAL, SYS_WIN64, 1, 0, 0};
    return *attributes != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT GreeterTypeLibrary::GetDocumentation(INT index, BSTR* name, BSTR* doc_string, DWORD* help_context,
    BSTR* help_file) noexcept
{
    // Index -1 stands for the library itself and 0 for its one type; 1 gives
    // TYPE_E_ELEMENTNOTFOUND.
    if (index != -1 && index != 0) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    return named_documentation(index == -1 ? greeter_library_name : greeter_interface_name, name, doc_string,
        help_context, help_file);
}
