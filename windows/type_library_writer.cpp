// Writes the type library of VellumServer.dll, from the library that the
// server builds of its member tables, through the platform's own
// CreateTypeLib2, so that the file is what the platform itself makes: its
// entries in the library's order, dual interfaces stored in their vtable
// form, and references to IDispatch and OLE_COLOR into the standard
// library stdole2. Argument: the file to write. Exits 1, saying why, on
// any failure.

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "vellum/com/bstr.h"
#include "vellum/com/com_ptr.h"
#include "vellum/com/implements.h"
#include "vellum/server/library_description.h"
#include "vellum/server/library_type_info.h"
#include "vellum/server/type_library.h"

namespace {

using vellum::com::BStr;
using vellum::com::ComPtr;
using vellum::server::LibraryTypeInfo;

// A failed step: what it was and its result.
struct Failure {
    // Only the pointer is kept, so the text must outlive the throw; the callers in this file pass
    // string literals.
    const char* step;
    HRESULT result;
};

// Turns a failed result into a Failure, which unwinds to wmain. Success codes other than S_OK,
// such as S_FALSE, pass as success.
void check(HRESULT result, const char* step)
{
    if (FAILED(result)) {
        throw Failure{step, result};
    }
}

// Copies source into target in two passes. It borrows both libraries by reference, so they must
// outlive it.
class Writer {
public:
    Writer(ITypeLib& source, ICreateTypeLib2& target) : source_(source), target_(target) {}

    void write()
    {
        TLIBATTR* attributes = nullptr;
        check(source_.GetLibAttr(&attributes), "reading the library's attributes");
        // Copied by value so that the attributes can be released at once; a later check that
        // throws then leaves nothing held.
        const TLIBATTR library = *attributes;
        source_.ReleaseTLibAttr(attributes);
        BStr name;
        // Index -1 asks for the documentation of the library itself rather than of one of its
        // entries.
        check(source_.GetDocumentation(-1, name.put(), nullptr, nullptr, nullptr), "reading the library's name");
        check(target_.SetName(name.get()), "SetName");
        check(target_.SetGuid(library.guid), "SetGuid");
        check(target_.SetVersion(library.wMajorVerNum, library.wMinorVerNum), "SetVersion");
        check(target_.SetLcid(library.lcid), "SetLcid");
        check(target_.SetLibFlags(library.wLibFlags), "SetLibFlags");
        // Must be set before the first fill, because reference_in_target compares against it to
        // tell this library's entries from foreign types.
        library_id_ = library.guid;

        // Every entry first, in order, so that any of them can refer to any other.
        const UINT count = source_.GetTypeInfoCount();
        for (UINT index = 0; index < count; ++index) {
            ComPtr<ITypeInfo> type;
            check(source_.GetTypeInfo(index, type.put()), "reading an entry");
            TYPEATTR* entry = nullptr;
            check(type->GetTypeAttr(&entry), "reading an entry's attributes");
            // A dual entry presents itself as TKIND_DISPATCH with TYPEFLAG_FDUAL, but is created
            // as TKIND_INTERFACE; other entries keep their kind. Both values are worked out before
            // the attributes are released.
            const bool dual = entry->typekind == TKIND_DISPATCH && (entry->wTypeFlags & TYPEFLAG_FDUAL) != 0;
            const TYPEKIND kind = dual ? TKIND_INTERFACE : entry->typekind;
            type->ReleaseTypeAttr(entry);
            BStr entry_name;
            check(type->GetDocumentation(MEMBERID_NIL, entry_name.put(), nullptr, nullptr, nullptr),
                "reading an entry's name");
            ComPtr<ICreateTypeInfo> made;
            check(target_.CreateTypeInfo(entry_name.get(), kind, made.put()), "CreateTypeInfo");
            // Both vectors grow together, so position index in each stands for entry index of the
            // source library. fill and reference_in_target rely on this.
            sources_.push_back(type);
            made_.push_back(made);
        }
        for (UINT index = 0; index < count; ++index) {
            fill(index);
        }
        // Reached only if every entry was filled, since a failed check throws past it.
        check(target_.SaveAllChanges(), "SaveAllChanges");
    }

private:
    void fill(UINT index)
    {
        ComPtr<ITypeInfo> described = sources_[index];
        ICreateTypeInfo& made = *made_[index].get();
        TYPEATTR* attributes = nullptr;
        check(described->GetTypeAttr(&attributes), "reading an entry's attributes");
        const TYPEATTR entry = *attributes;
        described->ReleaseTypeAttr(attributes);
        check(made.SetGuid(entry.guid), "ICreateTypeInfo::SetGuid");
        // A dual interface is stored as its vtable form, with that form's
        // flags (the dispatch form is not automation-compatible itself).
        ComPtr<ITypeInfo> vtable_form;
        WORD flags = entry.wTypeFlags;
        if (entry.typekind == TKIND_DISPATCH) {
            HREFTYPE reference = 0;
            // For a dual interface, index -1 yields the reference to its other form, here the
            // TKIND_INTERFACE one behind the dispatch form.
            check(described->GetRefTypeOfImplType(static_cast<UINT>(-1), &reference), "finding the vtable form");
            check(described->GetRefTypeInfo(reference, vtable_form.put()), "reading the vtable form");
            // Reuses the attributes pointer; entry is a copy of its own and still describes the
            // dispatch form, whose implemented types the loop below reads.
            check(vtable_form->GetTypeAttr(&attributes), "reading the vtable form's attributes");
            flags = attributes->wTypeFlags;
            vtable_form->ReleaseTypeAttr(attributes);
        }
        // The platform works out for itself which interfaces are dispatchable.
        check(made.SetTypeFlags(flags & ~TYPEFLAG_FDISPATCHABLE), "SetTypeFlags");
        check(made.SetVersion(entry.wMajorVerNum, entry.wMinorVerNum), "ICreateTypeInfo::SetVersion");
        for (UINT implemented = 0; implemented < entry.cImplTypes; ++implemented) {
            HREFTYPE reference = 0;
            check(described->GetRefTypeOfImplType(implemented, &reference), "GetRefTypeOfImplType");
            // The reference has to be added to made before AddImplType can use it, which the
            // nested call ensures by running first.
            check(made.AddImplType(implemented, reference_in_target(*described.get(), reference, made)), "AddImplType");
            // These describe the one implemented type, such as a coclass's default or source
            // interface, and hide the outer type flags within the loop.
            INT flags = 0;
            check(described->GetImplTypeFlags(implemented, &flags), "GetImplTypeFlags");
            if (flags != 0) {
                check(made.SetImplTypeFlags(implemented, flags), "SetImplTypeFlags");
            }
        }
        // Set only for dispatch entries, so the others get no functions. The member table is
        // looked up by the same library index.
        if (vtable_form) {
            add_functions(*vtable_form.get(), made, LibraryTypeInfo::interface_of(index));
        }
        // Comes after the functions, since laying out assigns their vtable offsets.
        check(made.LayOut(), "LayOut");
    }

    // Takes types from described and names from table, pairing them by index, so both must list
    // the members in the same order.
    void add_functions(ITypeInfo& described, ICreateTypeInfo& made, const vellum::server::MemberTable& table)
    {
        for (UINT index = 0; index < table.members.size(); ++index) {
            FUNCDESC* function = nullptr;
            check(described.GetFuncDesc(index, &function), "GetFuncDesc");
            FUNCDESC copy = *function;
            // Holds the pointed-to types that the translated descriptions refer to. A deque leaves
            // existing elements in place when it grows at the end, so earlier lptdesc pointers
            // stay valid; it must live until AddFuncDesc returns.
            std::deque<TYPEDESC> nodes;
            std::vector<ELEMDESC> parameters(function->lprgelemdescParam,
                function->lprgelemdescParam + function->cParams);
            for (ELEMDESC& parameter : parameters) {
                parameter.tdesc = type_in_target(described, parameter.tdesc, made, nodes);
            }
            copy.elemdescFunc.tdesc = type_in_target(described, function->elemdescFunc.tdesc, made, nodes);
            copy.lprgelemdescParam = parameters.empty() ? nullptr : parameters.data();
            described.ReleaseFuncDesc(function);
            check(made.AddFuncDesc(index, &copy), "AddFuncDesc");

            const vellum::server::Member& member = table.members[index];
            // The function's own name comes first, then its parameters in order, then the result:
            // a method with two parameters and a result passes four names.
            std::vector<std::wstring> names{std::wstring(member.name.begin(), member.name.end())};
            for (const auto& parameter : member.parameters) {
                names.emplace_back(parameter.name.begin(), parameter.name.end());
            }
            if (member.result != vellum::server::ValueType::none) {
                names.emplace_back(LibraryTypeInfo::result_parameter_name.begin(),
                    LibraryTypeInfo::result_parameter_name.end());
            }
            // A put's value goes unnamed: the platform names it itself.
            if (member.kind == vellum::server::MemberKind::put || member.kind == vellum::server::MemberKind::putref) {
                // Drops the last name collected, so the value has to be last; three names become
                // two.
                names.pop_back();
            }
            // Filled only once names is complete, because adding to names could move the strings
            // and leave these pointers dangling.
            std::vector<LPOLESTR> pointers;
            for (std::wstring& name : names) {
                pointers.push_back(name.data());
            }
            check(made.SetFuncAndParamNames(index, pointers.data(), static_cast<UINT>(pointers.size())),
                "SetFuncAndParamNames");
        }
    }

    // The type, with its references made into references of made.
    TYPEDESC type_in_target(ITypeInfo& owner, const TYPEDESC& type, ICreateTypeInfo& made, std::deque<TYPEDESC>& nodes)
    {
        TYPEDESC copy = type;
        if (type.vt == VT_PTR) {
            // The inner type is translated before the push, so back() is this level's node. For a
            // pointer to a pointer to a user-defined type, nodes receives the user-defined type,
            // then the pointer to it, and copy points at the latter.
            nodes.push_back(type_in_target(owner, *type.lptdesc, made, nodes));
            copy.lptdesc = &nodes.back();
        } else if (type.vt == VT_USERDEFINED) {
            // A reference handle has meaning only within the type info that issued it, so owner's
            // number can't be passed on to made.
            copy.hreftype = reference_in_target(owner, type.hreftype, made);
        }
        return copy;
    }

    // A reference of made to what reference of owner refers to: an entry of
    // this library or a type of another one.
    HREFTYPE reference_in_target(ITypeInfo& owner, HREFTYPE reference, ICreateTypeInfo& made)
    {
        ComPtr<ITypeInfo> referenced;
        check(owner.GetRefTypeInfo(reference, referenced.put()), "GetRefTypeInfo");
        ComPtr<ITypeLib> library;
        UINT index = 0;
        check(referenced->GetContainingTypeLib(library.put(), &index), "GetContainingTypeLib");
        TLIBATTR* attributes = nullptr;
        check(library->GetLibAttr(&attributes), "reading a referenced library's attributes");
        // Identity is judged by GUID alone; index is used only when this is true.
        const bool ours = IsEqualGUID(attributes->guid, library_id_);
        library->ReleaseTLibAttr(attributes);
        // An entry of this library resolves to the one being created, which the first pass in
        // write guarantees exists, even if it isn't filled yet. A foreign type is referred to as
        // it is.
        ComPtr<ITypeInfo> target = ours ? made_[index].query<ITypeInfo>() : referenced;
        HREFTYPE added = 0;
        check(made.AddRefTypeInfo(target.get(), &added), "AddRefTypeInfo");
        return added;
    }

    ITypeLib& source_;
    ICreateTypeLib2& target_;
    GUID library_id_{};
    std::vector<ComPtr<ITypeInfo>> sources_;
    std::vector<ComPtr<ICreateTypeInfo>> made_;
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vellum_type_library_writer FILE.tlb\n");
        return 1;
    }
    // S_FALSE, for a thread already initialized, also counts as success and is likewise balanced
    // by CoUninitialize.
    if (FAILED(CoInitialize(nullptr))) {
        std::fprintf(stderr, "CoInitialize failed\n");
        return 1;
    }
    int status = 0;
    // The COM pointers live inside this block, so they are released before CoUninitialize on
    // success and on failure alike.
    try {
        const auto source = vellum::com::make<vellum::server::TypeLibrary>();
        ComPtr<ICreateTypeLib2> target;
        // The target platform follows the pointer size of this program's own build: 8 bytes gives
        // SYS_WIN64, 4 gives SYS_WIN32.
        check(CreateTypeLib2(sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32, argv[1], target.put()), "CreateTypeLib2");
        // The temporary Writer, with the type infos it holds, is destroyed at the end of this
        // statement, before target and source.
        Writer(*source.get(), *target.get()).write();
    } catch (const Failure& failure) {
        std::fprintf(stderr, "writing the type library: %s failed with 0x%08lX\n", failure.step,
            static_cast<unsigned long>(failure.result));
        status = 1;
    }
    CoUninitialize();
    return status;
}
