// The type library and the type information of each of its entries, with
// any indices, member ids, names, reference handles and counts. Laws:
// a failure leaves every out-pointer null; an index within the counts
// succeeds and one beyond them fails; a member found by index is found by
// its id, its name is its first name, and that name looks up its id; a
// reference handle given out gives type information back; the library
// answers GetTypeInfoOfGuid with the entry of that identifier; once
// everything is released no object is left alive.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/byte_reader.h"
#include "fuzz/fuzz_check.h"
#include "vellum/com/bstr.h"
#include "vellum/com/com_ptr.h"
#include "vellum/com/live_objects.h"
#include "vellum/server/type_library.h"

namespace {

using vellum::com::BStr;
using vellum::com::ComPtr;
using vellum::fuzz::ByteReader;
using vellum::fuzz::check;

constexpr size_t max_steps = 32;

// Ids mostly near the members' own (0x40030000, 0x60030000, 0x68030000 and up), or any.
MEMBERID member_id(ByteReader& input)
{
    constexpr MEMBERID bases[] = {0x40030000, 0x60030000, 0x68030000, MEMBERID_NIL, 0};
    const uint8_t how = input.byte();
    return how < 200 ? bases[how % 5] + (input.byte() % 20) : input.number<MEMBERID>();
}

void check_member(ITypeInfo& type, UINT index, UINT function_count, ByteReader& input)
{
    FUNCDESC* function = reinterpret_cast<FUNCDESC*>(1);
    const HRESULT found = type.GetFuncDesc(index, &function);
    check(SUCCEEDED(found) == (index < function_count), "a member is found by an index within the count");
    if (FAILED(found)) {
        check(function == nullptr, "a failed GetFuncDesc leaves its out-pointer null");
        return;
    }
    const MEMBERID id = function->memid;
    check(function->cParams >= 0 && (function->cParams == 0 || function->lprgelemdescParam != nullptr),
        "a member's parameters are there");
    type.ReleaseFuncDesc(function);

    const UINT room = input.byte() % 12;
    BSTR names[12] = {};
    UINT count = 99;
    const HRESULT named = type.GetNames(id, names, room, &count);
    check(SUCCEEDED(named), "a member found by index has names");
    check(count <= room, "GetNames fills no more than it is given room for");
    if (count > 0) {
        LPOLESTR name = names[0];
        MEMBERID looked_up = 0;
        check(type.GetIDsOfNames(&name, 1, &looked_up) == S_OK && looked_up == id, "a member's name looks up its id");
        BStr documented;
        check(type.GetDocumentation(id, documented.put(), nullptr, nullptr, nullptr) == S_OK &&
                  documented.view() == std::u16string_view(names[0], SysStringLen(names[0])),
            "a member's documentation names it as GetNames does");
    }
    for (UINT i = 0; i < count; ++i) {
        SysFreeString(names[i]);
    }
}

void step(ITypeInfo& type, const TYPEATTR& attributes, ByteReader& input)
{
    switch (input.pick(6)) {
    case 0: {
        const UINT index = input.byte() % (attributes.cFuncs + 3u);
        check_member(type, index, attributes.cFuncs, input);
        break;
    }
    case 1: {
        BSTR names[4] = {};
        UINT count = 99;
        const HRESULT hr = type.GetNames(member_id(input), names, input.byte() % 5, &count);
        check(SUCCEEDED(hr) ? count <= 4 : true, "GetNames fills no more than its room");
        for (UINT i = 0; SUCCEEDED(hr) && i < count; ++i) {
            SysFreeString(names[i]);
        }
        break;
    }
    case 2: {
        BStr name;
        BStr doc;
        DWORD context = 0;
        BStr file;
        const HRESULT hr = type.GetDocumentation(member_id(input), name.put(), doc.put(), &context, file.put());
        if (FAILED(hr)) {
            check(name.get() == nullptr && doc.get() == nullptr && file.get() == nullptr,
                "a failed GetDocumentation leaves its out-pointers null");
        }
        break;
    }
    case 3: {
        std::u16string text = input.text(24);
        LPOLESTR names[2] = {text.data(), text.data()};
        MEMBERID ids[2] = {};
        const UINT count = 1 + input.pick(2);
        const HRESULT hr = type.GetIDsOfNames(names, count, ids);
        check(hr == S_OK || hr == DISP_E_UNKNOWNNAME || hr == E_INVALIDARG, "a name is found or unknown");
        break;
    }
    case 4: {
        const UINT index = input.byte() % 3;
        HREFTYPE reference = 0;
        INT flags = 0;
        const HRESULT hr = type.GetRefTypeOfImplType(index, &reference);
        check(SUCCEEDED(type.GetImplTypeFlags(index, &flags)) == (index < attributes.cImplTypes),
            "an implemented type within the count has flags");
        // A class names its interfaces; an interface names its base, IDispatch of the standard library.
        check(SUCCEEDED(hr) == (index < attributes.cImplTypes), "a class's implemented type has a reference");
        if (SUCCEEDED(hr)) {
            ComPtr<ITypeInfo> referenced;
            check(type.GetRefTypeInfo(reference, referenced.put()) == S_OK, "a reference given out resolves");
        }
        break;
    }
    default: {
        ComPtr<ITypeInfo> referenced;
        const HRESULT hr = type.GetRefTypeInfo(input.number<HREFTYPE>(), referenced.put());
        check(SUCCEEDED(hr) == (referenced.get() != nullptr), "GetRefTypeInfo gives type information or nothing");
        break;
    }
    }
}

void run(ByteReader& input)
{
    const auto library = vellum::com::make<vellum::server::TypeLibrary>();
    const UINT count = library->GetTypeInfoCount();
    const UINT index = input.byte() % (count + 2);
    ComPtr<ITypeInfo> type;
    const HRESULT found = library->GetTypeInfo(index, type.put());
    check(SUCCEEDED(found) == (index < count), "an entry is found by an index within the count");
    if (FAILED(found)) {
        check(type.get() == nullptr, "a failed GetTypeInfo leaves its out-pointer null");
        return;
    }
    TYPEATTR* attributes = nullptr;
    check(type->GetTypeAttr(&attributes) == S_OK, "an entry has attributes");
    ComPtr<ITypeInfo> by_guid;
    check(library->GetTypeInfoOfGuid(attributes->guid, by_guid.put()) == S_OK, "an entry is found by its identifier");
    for (size_t i = 0; i < max_steps && !input.empty(); ++i) {
        step(*type.get(), *attributes, input);
    }
    type->ReleaseTypeAttr(attributes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int64_t alive_before = vellum::com::live_object_count();
    ByteReader input(data, size);
    run(input);
    check(vellum::com::live_object_count() == alive_before, "once everything is released no object is left alive");
    return 0;
}
