/*
 * Fills in the attributes and the name that describe IGreeter, both as constants.
 */
#include "tests/platform/test_server/greeter_type_info.h"

#include <new>

#include "tests/platform/test_server/named_documentation.h"

HRESULT GreeterTypeInfo::GetTypeAttr(TYPEATTR** attributes) noexcept
{
    // The braces zero the fields not set below, and nothrow turns a failed allocation into
    // E_OUTOFMEMORY, since no exception may leave a noexcept method.
    auto* made = new (std::nothrow) TYPEATTR{};
    *attributes = made;
    if (made == nullptr) {
        return E_OUTOFMEMORY;
    }
    made->guid = IID_IGreeter;
    made->memidConstructor = MEMBERID_NIL;
    made->memidDestructor = MEMBERID_NIL;
    made->typekind = TKIND_DISPATCH;
    // Three IUnknown slots and four of IDispatch: 56 bytes with 8-byte pointers.
    made->cbSizeVft = 7 * sizeof(void*);
    made->cbAlignment = sizeof(void*);
    made->wTypeFlags = TYPEFLAG_FDISPATCHABLE;
    made->wMajorVerNum = 1;
    return S_OK;
}

HRESULT GreeterTypeInfo::GetDocumentation(MEMBERID member, BSTR* name, BSTR* doc_string, DWORD* help_context,
    BSTR* help_file) noexcept
{
    // MEMBERID_NIL asks about the interface itself.
    if (member != MEMBERID_NIL) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    return named_documentation(greeter_interface_name, name, doc_string, help_context, help_file);
}
