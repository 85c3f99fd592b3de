/*
 * Answers ITypeInfo calls for the library's types from the constant class and member tables. One
 * object stands for one reference: a type library entry (an interface's dispatch form or a class)
 * or an interface's vtable form. Static functions turn entry numbers into tables, names and
 * identifiers; the describing helpers build the FUNCDESCs that GetFuncDesc hands out and
 * ReleaseFuncDesc frees. The references given out by GetRefTypeOfImplType and the descriptions
 * lead back through GetRefTypeInfo to type information, made new for this library's types and
 * loaded from the standard library for the rest.
 */
#include "vellum/server/library_type_info.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>

#include "vellum/com/ole_text.h"
#include "vellum/com/standard_types.h"
#include "vellum/server/dispatcher.h"
#include "vellum/server/error_result.h"
#include "vellum/server/inherited_functions.h"
#include "vellum/server/type_documentation.h"
#include "vellum/server/type_library.h"

namespace vellum::server {

namespace {

// Types nest two deep at most: a pointer to a pointer to a shape interface.
constexpr size_t type_nodes_per_element = 2;

// A FUNCDESC with the storage its pointers point into, freed as one. The
// vtable form adds the [out, retval] parameter.
struct FunctionDescription {
    FUNCDESC function;
    // One place more than a member's inputs, for the result. Invoke's eight parameters go here
    // too, so ParameterList::capacity may not fall below 7.
    std::array<ELEMDESC, ParameterList::capacity + 1> parameters;
    std::array<TYPEDESC, type_nodes_per_element*(ParameterList::capacity + 2)> nodes;
    size_t used_nodes = 0;

    // Nodes are taken from the fixed array in order and not given back. The descriptions keep
    // their addresses, so the object must not be copied or moved once filled.
    TYPEDESC& new_node() { return nodes[used_nodes++]; }
};
// ReleaseFuncDesc is given the FUNCDESC's address and frees the whole object from it, which needs
// the two addresses to be equal.
static_assert(offsetof(FunctionDescription, function) == 0);

// The entry of the library's interface that table describes.
HREFTYPE entry_of_interface(const MemberTable& table)
{
    // Tables are compared by address and the loop ends on a match alone, so table must be one that
    // the library lists. For circle_members it passes 0 and 1 and stops at 2.
    HREFTYPE entry = 0;
    while (LibraryTypeInfo::kind_of(entry) != TKIND_DISPATCH || &LibraryTypeInfo::interface_of(entry) != &table) {
        ++entry;
    }
    return entry;
}

// Where the added interfaces' entries start.
constexpr UINT first_added_entry = 2 * LibraryTypeInfo::class_count;

// result_interface names the interface of a typed_object.
void describe_type(ValueType type, const MemberTable* result_interface, TYPEDESC& description,
    FunctionDescription& storage)
{
    switch (type) {
    case ValueType::none:
        description.vt = VT_VOID;
        break;
    case ValueType::typed_object: {
        TYPEDESC& pointee = storage.new_node();
        pointee.vt = VT_USERDEFINED;
        pointee.hreftype = entry_of_interface(*result_interface);
        description.vt = VT_PTR;
        description.lptdesc = &pointee;
        break;
    }
    case ValueType::colour:
        // The standard library's OLE_COLOR, whatever VARIANTs carry.
        description.vt = VT_USERDEFINED;
        description.hreftype = LibraryTypeInfo::colour_reference;
        break;
    default:
        description.vt = vartype_of(type);
        break;
    }
}

// The first member of table with this identifier (a property's get and
// put share it), or null.
const Member* first_member(const MemberTable& table, MEMBERID member)
{
    const auto found = std::find_if(table.members.begin(), table.members.end(),
        [&](const Member& entry) { return entry.dispid == member; });
    return found == table.members.end() ? nullptr : &*found;
}

// Loads the library at every call and keeps nothing; the callers pass a failure on.
HRESULT load_standard_library(com::ComPtr<ITypeLib>& standard)
{
    return LoadRegTypeLib(com::LIBID_stdole2, com::stdole2_major_version, com::stdole2_minor_version, LOCALE_NEUTRAL,
        standard.put());
}

// The standard library's type guid, for the references that lead there.
HRESULT standard_type_info(REFGUID guid, ITypeInfo** type_info)
{
    com::ComPtr<ITypeLib> standard;
    const HRESULT loaded = load_standard_library(standard);
    return FAILED(loaded) ? loaded : standard->GetTypeInfoOfGuid(guid, type_info);
}

// The standard library's record named name.
HRESULT standard_record_info(std::u16string_view name, ITypeInfo** type_info)
{
    com::ComPtr<ITypeLib> standard;
    const HRESULT loaded = load_standard_library(standard);
    if (FAILED(loaded)) {
        return loaded;
    }
    for (UINT i = 0; i < standard->GetTypeInfoCount(); ++i) {
        BSTR found = nullptr;
        TYPEKIND kind = TKIND_MAX;
        // The tests run left to right: the kind comes first, so a name is fetched for records
        // alone. Otherwise found stays null, which SysFreeString accepts, so the one call below
        // serves every outcome.
        const bool named =
            SUCCEEDED(standard->GetTypeInfoType(i, &kind)) && kind == TKIND_RECORD &&
            SUCCEEDED(standard->GetDocumentation(static_cast<INT>(i), &found, nullptr, nullptr, nullptr)) &&
            found != nullptr && std::u16string_view(com::text_of(found), SysStringLen(found)) == name;
        SysFreeString(found);
        if (named) {
            return standard->GetTypeInfo(i, type_info);
        }
    }
    return TYPE_E_ELEMENTNOTFOUND;
}

// An inherited function's FUNCDESC, in the dispatch form.
void describe_inherited(const InheritedFunction& inherited, UINT slot, FunctionDescription& made)
{
    FUNCDESC& function = made.function;
    function.memid = inherited.memid;
    function.funckind = FUNC_DISPATCH;
    function.invkind = INVOKE_FUNC;
    function.callconv = CC_STDCALL;
    function.wFuncFlags = FUNCFLAG_FRESTRICTED;
    // Slot times pointer size: Invoke, slot 6, is at 48 with 8-byte pointers.
    function.oVft = static_cast<SHORT>(slot * sizeof(void*));
    function.elemdescFunc.tdesc.vt = inherited.result;
    for (SHORT i = 0; i < inherited.parameter_count; ++i) {
        const InheritedParameter& parameter = inherited.parameters[static_cast<size_t>(i)];
        ELEMDESC& element = made.parameters[static_cast<size_t>(i)];
        element.paramdesc.wParamFlags = parameter.flags;
        TYPEDESC* type = &element.tdesc;
        // Each VT_PTR takes a new node for the type it points to, and the walk goes on there; any
        // other type ends it. For rgszNames, {VT_PTR, VT_PTR, VT_I1}, the element holds the first
        // pointer and two nodes hold the second pointer and VT_I1.
        for (const VARTYPE link : parameter.chain) {
            type->vt = link;
            if (link == VT_USERDEFINED) {
                // Every record that the inherited functions name must be in standard_records: a
                // name not found would yield the reference one past the last record.
                const auto record = std::find(LibraryTypeInfo::standard_records.begin(),
                    LibraryTypeInfo::standard_records.end(), parameter.record);
                type->hreftype = LibraryTypeInfo::first_record_reference +
                                 static_cast<HREFTYPE>(record - LibraryTypeInfo::standard_records.begin());
            }
            if (link != VT_PTR) {
                break;
            }
            type->lptdesc = &made.new_node();
            type = type->lptdesc;
        }
    }
    function.cParams = inherited.parameter_count;
    function.lprgelemdescParam = inherited.parameter_count > 0 ? made.parameters.data() : nullptr;
}

} // namespace

// Only an interface's dispatch form lists them, so a member's function index there is 7 higher
// than its place in the table; in the vtable form the two are equal.
UINT LibraryTypeInfo::inherited_count() const noexcept
{
    return is_interface() && !is_vtable_form() ? static_cast<UINT>(inherited_functions.size()) : 0;
}

// With five classes, entries 0 to 9 alternate between interface and class, and 10 and 11 are the
// added interfaces: 2 is the circle's interface, 3 its class.
TYPEKIND LibraryTypeInfo::kind_of(UINT entry) noexcept
{
    return entry >= first_added_entry || entry % 2 == 0 ? TKIND_DISPATCH : TKIND_COCLASS;
}

// A class's entry gives its default interface, because 2 and 3 both halve to 1.
const MemberTable& LibraryTypeInfo::interface_of(UINT entry) noexcept
{
    return entry >= first_added_entry ? *library_added_interfaces[entry - first_added_entry]
                                      : *library_classes[entry / 2].default_interface;
}

const GUID& LibraryTypeInfo::guid_of(UINT entry) noexcept
{
    return kind_of(entry) == TKIND_DISPATCH ? interface_of(entry).iid : library_classes[entry / 2].clsid;
}

std::u16string_view LibraryTypeInfo::name_of(UINT entry) noexcept
{
    return kind_of(entry) == TKIND_DISPATCH ? interface_of(entry).name : library_classes[entry / 2].name;
}

// Numbers the interfaces alone, without gaps: entry 2 has place 1 and entry 10, the first added
// one, place 5. The vtable forms are numbered by place.
UINT LibraryTypeInfo::interface_place(UINT entry) noexcept
{
    return entry >= first_added_entry ? entry - class_count : entry / 2;
}

// The inverse of interface_place: 1 gives 2, and 5 gives 10. The two must change together.
UINT LibraryTypeInfo::interface_entry(UINT place) noexcept
{
    return place >= class_count ? place + class_count : 2 * place;
}

HRESULT LibraryTypeInfo::GetTypeAttr(TYPEATTR** attributes) noexcept
{
    if (attributes == nullptr) {
        return E_INVALIDARG;
    }
    // Zeroed, so the fields not set below stay 0. When the allocation fails, the caller's pointer
    // is left null.
    auto* made = new (std::nothrow) TYPEATTR{};
    *attributes = made;
    if (made == nullptr) {
        return E_OUTOFMEMORY;
    }
    made->guid = guid_of(entry());
    made->lcid = library_locale;
    made->memidConstructor = MEMBERID_NIL;
    made->memidDestructor = MEMBERID_NIL;
    made->typekind = is_vtable_form() ? TKIND_INTERFACE : kind_of(entry());
    // An interface has IDispatch as its base and a class its default interface, so the count is
    // one for both.
    made->cImplTypes = 1;
    made->cbAlignment = sizeof(void*);
    if (is_interface()) {
        // Functions and slots count differently. With four members and 8-byte pointers, the
        // dispatch form has 11 functions and a vtable size of 56, the vtable form 4 functions and
        // 88.
        made->cFuncs = static_cast<WORD>(inherited_count() + table().members.size());
        made->cbSizeInstance = sizeof(void*);
        // The dispatch form's own slots are IDispatch's seven; the vtable
        // form's are those and one for each member.
        const size_t slots = 7 + (is_vtable_form() ? table().members.size() : 0);
        made->cbSizeVft = static_cast<WORD>(slots * sizeof(void*));
        // Only the vtable form is automation-compatible as an interface.
        made->wTypeFlags = TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FDISPATCHABLE |
                           (is_vtable_form() ? TYPEFLAG_FOLEAUTOMATION : 0);
    } else {
        made->wTypeFlags = library_class().creatable ? TYPEFLAG_FCANCREATE : 0;
    }
    return S_OK;
}

// The index counts the inherited functions first, where the form lists them, and then the table's
// members. The caller gives the description back through ReleaseFuncDesc.
HRESULT LibraryTypeInfo::GetFuncDesc(UINT index, FUNCDESC** description) noexcept
{
    if (description == nullptr) {
        return E_INVALIDARG;
    }
    *description = nullptr;
    if (!is_interface() || index >= inherited_count() + table().members.size()) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    auto* made = new (std::nothrow) FunctionDescription{};
    if (made == nullptr) {
        return E_OUTOFMEMORY;
    }
    if (index < inherited_count()) {
        describe_inherited(inherited_functions[index], index, *made);
        *description = &made->function;
        return S_OK;
    }
    const Member& member = table().members[index - inherited_count()];
    FUNCDESC& function = made->function;
    function.memid = member.dispid;
    // The cast holds only while MemberKind's values are those of INVOKEKIND.
    function.invkind = static_cast<INVOKEKIND>(member.kind);
    function.callconv = CC_STDCALL;
    function.wFuncFlags = member.restricted ? FUNCFLAG_FRESTRICTED : 0;
    // Where the early-bound entry stands in the dual interface's vtable.
    function.oVft = static_cast<SHORT>(member.vtable_offset());
    const size_t inputs = member.parameters.size();
    for (size_t i = 0; i < inputs; ++i) {
        describe_type(member.parameters[i].type, nullptr, made->parameters[i].tdesc, *made);
        made->parameters[i].paramdesc.wParamFlags = PARAMFLAG_FIN;
    }
    size_t count = inputs;
    // The vtable form shows the real call: an HRESULT comes back and the result is one more
    // parameter, a pointer. NewCircle has three inputs, so cParams is 4 here; the dispatch form
    // leaves it at 3 and gives the result as the return type.
    if (is_vtable_form()) {
        function.funckind = FUNC_PUREVIRTUAL;
        function.elemdescFunc.tdesc.vt = VT_HRESULT;
        if (member.result != ValueType::none) {
            ELEMDESC& result = made->parameters[count++];
            // The node is taken first and then filled by describe_type: a typed_object uses a
            // second node, giving a pointer to a pointer to the interface.
            TYPEDESC& pointee = made->new_node();
            describe_type(member.result, member.result_interface, pointee, *made);
            result.tdesc.vt = VT_PTR;
            result.tdesc.lptdesc = &pointee;
            result.paramdesc.wParamFlags = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
        }
    } else {
        function.funckind = FUNC_DISPATCH;
        describe_type(member.result, member.result_interface, function.elemdescFunc.tdesc, *made);
    }
    function.cParams = static_cast<SHORT>(count);
    function.lprgelemdescParam = count > 0 ? made->parameters.data() : nullptr;
    *description = &made->function;
    return S_OK;
}

// Only for descriptions made by GetFuncDesc. Deleting the whole object frees the parameters and
// nodes with it, and null does nothing.
void LibraryTypeInfo::ReleaseFuncDesc(FUNCDESC* description) noexcept
{
    delete reinterpret_cast<FunctionDescription*>(description);
}

void LibraryTypeInfo::ReleaseTypeAttr(TYPEATTR* attributes) noexcept { delete attributes; }

HRESULT LibraryTypeInfo::GetNames(MEMBERID member, BSTR* names, UINT max_names, UINT* name_count) noexcept
{
    if (names == nullptr || name_count == nullptr) {
        return E_INVALIDARG;
    }
    *name_count = 0;
    if (!is_interface()) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    std::array<std::u16string_view, ParameterList::capacity + 2> texts{};
    UINT count = 1;
    // The inherited functions are asked first, and in the dispatch form alone, as in
    // GetDocumentation, so both give the same name for an identifier.
    const InheritedFunction* inherited = inherited_count() > 0 ? inherited_function(member) : nullptr;
    const Member* found = first_member(table(), member);
    if (inherited != nullptr) {
        texts[0] = inherited->name;
        for (SHORT i = 0; i < inherited->parameter_count; ++i) {
            texts[count++] = inherited->parameters[static_cast<size_t>(i)].name;
        }
    } else if (found == nullptr) {
        return TYPE_E_ELEMENTNOTFOUND;
    } else {
        texts[0] = found->name;
        // A put's value is unnamed, as compiled libraries leave it.
        const bool put = found->kind == MemberKind::put || found->kind == MemberKind::putref;
        for (const Parameter& parameter : put ? ParameterList{} : found->parameters) {
            texts[count++] = parameter.name;
        }
        // Of a property's get and put, the first in the table names them;
        // only the vtable form shows the [out, retval] parameter.
        if (is_vtable_form() && found->result != ValueType::none) {
            texts[count++] = result_parameter_name;
        }
    }
    // A short array is no error: the names that fit are written and counted.
    count = std::min(count, max_names);
    for (UINT i = 0; i < count; ++i) {
        names[i] = SysAllocStringLen(com::ole_text(texts[i].data()), static_cast<UINT>(texts[i].size()));
        if (names[i] == nullptr) {
            // Frees the names already made, those before i; name_count is still 0, so the caller
            // owns nothing.
            std::for_each(names, names + i, SysFreeString);
            return E_OUTOFMEMORY;
        }
    }
    *name_count = count;
    return S_OK;
}

HRESULT LibraryTypeInfo::GetRefTypeOfImplType(UINT index, HREFTYPE* reference) noexcept
{
    if (reference == nullptr) {
        return E_INVALIDARG;
    }
    if (is_interface()) {
        // -1 leads from a dual interface's dispatch form to its vtable form.
        if (index == static_cast<UINT>(-1) && !is_vtable_form()) {
            *reference = first_vtable_form + interface_place(entry());
            return S_OK;
        }
        if (index != 0) {
            return TYPE_E_ELEMENTNOTFOUND;
        }
        *reference = dispatch_reference;
        return S_OK;
    }
    // A class's interface has the entry just before its own, so the circle's class, 3, gives 2;
    // this rests on the alternating order that kind_of reads.
    if (index != 0) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    *reference = reference_ - 1;
    return S_OK;
}

HRESULT LibraryTypeInfo::GetImplTypeFlags(UINT index, INT* flags) noexcept
{
    if (flags == nullptr) {
        return E_INVALIDARG;
    }
    if (index != 0) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    *flags = is_interface() ? 0 : IMPLTYPEFLAG_FDEFAULT;
    return S_OK;
}

HRESULT LibraryTypeInfo::GetIDsOfNames(LPOLESTR* names, UINT name_count, MEMBERID* members) noexcept
{
    if (!is_interface()) {
        return DISP_E_UNKNOWNNAME;
    }
    // Null or empty arguments skip this search and are left to ids_of_names.
    if (inherited_count() > 0 && names != nullptr && members != nullptr && name_count > 0) {
        // The dispatch form lists the inherited functions too, so their
        // names find them as the others' do.
        const auto named = [&](const InheritedFunction& function) {
            return same_name(function.name, com::text_of(names[0]));
        };
        const auto inherited = std::find_if(inherited_functions.begin(), inherited_functions.end(), named);
        if (inherited != inherited_functions.end()) {
            // MEMBERID_NIL marks what is not found; the loop below overwrites it where a parameter
            // matches.
            std::fill(members, members + name_count, MEMBERID_NIL);
            members[0] = inherited->memid;
            HRESULT result = S_OK;
            // A parameter's identifier is its position: GetTypeInfo with lcid gives 0x60010001 and
            // 1. One unknown name makes the result DISP_E_UNKNOWNNAME, while the identifiers that
            // were found stay filled in.
            for (UINT i = 1; i < name_count; ++i) {
                for (SHORT index = 0; index < inherited->parameter_count; ++index) {
                    if (same_name(inherited->parameters[index].name, com::text_of(names[i]))) {
                        members[i] = index;
                    }
                }
                result = members[i] == MEMBERID_NIL ? DISP_E_UNKNOWNNAME : result;
            }
            return result;
        }
    }
    return ids_of_names(table(), names, name_count, members);
}

HRESULT LibraryTypeInfo::Invoke(PVOID instance, MEMBERID member, WORD flags, DISPPARAMS* parameters, VARIANT* result,
    EXCEPINFO* exception, UINT* argument_error) noexcept
{
    if (instance == nullptr) {
        return E_INVALIDARG;
    }
    if (!is_interface()) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    // The instance must be the object's IDispatch pointer, since a cast from a void pointer
    // adjusts nothing. The object itself judges the member and the arguments; the interface
    // argument is reserved and has to be IID_NULL.
    return static_cast<IDispatch*>(instance)->Invoke(member, IID_NULL, library_locale, flags, parameters, result,
        exception, argument_error);
}

HRESULT LibraryTypeInfo::GetDocumentation(MEMBERID member, BSTR* name, BSTR* doc_string, DWORD* help_context,
    BSTR* help_file) noexcept
{
    // MEMBERID_NIL asks about the type itself and is the one identifier that a class answers.
    if (member == MEMBERID_NIL) {
        return named_documentation(name_of(entry()), name, doc_string, help_context, help_file);
    }
    if (!is_interface()) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    if (const InheritedFunction* inherited = inherited_count() > 0 ? inherited_function(member) : nullptr) {
        return named_documentation(inherited->name, name, doc_string, help_context, help_file);
    }
    const Member* found = first_member(table(), member);
    if (found == nullptr) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    return named_documentation(found->name, name, doc_string, help_context, help_file);
}

HRESULT LibraryTypeInfo::GetRefTypeInfo(HREFTYPE reference, ITypeInfo** type_info) noexcept
{
    if (type_info == nullptr) {
        return E_INVALIDARG;
    }
    *type_info = nullptr;
    // The references into the standard library are tested first; what is left has to be an entry
    // or a vtable form, below the end of the vtable forms.
    if (reference == dispatch_reference) {
        return to_hresult([&] { return standard_type_info(IID_IDispatch, type_info); });
    }
    if (reference == colour_reference) {
        return to_hresult([&] { return standard_type_info(com::GUID_OLE_COLOR, type_info); });
    }
    if (reference >= first_record_reference && reference < first_record_reference + standard_records.size()) {
        return to_hresult(
            [&] { return standard_record_info(standard_records[reference - first_record_reference], type_info); });
    }
    if (reference >= first_vtable_form + interface_count) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    // An exception leaving a noexcept method would end the program, so the object is made inside
    // to_hresult. Each call makes a new one, so pointers got for the same type may differ.
    return to_hresult([&] { return com::make<LibraryTypeInfo>(reference).copy_to(type_info); });
}

HRESULT LibraryTypeInfo::GetContainingTypeLib(ITypeLib** type_lib, UINT* index) noexcept
{
    if (type_lib == nullptr) {
        return E_INVALIDARG;
    }
    *type_lib = nullptr;
    // The index is optional and is set before the library is made, so it is filled in even when
    // that fails.
    if (index != nullptr) {
        *index = entry();
    }
    return to_hresult([&] { return com::make<TypeLibrary>().copy_to(type_lib); });
}

} // namespace vellum::server
