/*
 * Turns the type information of an automation object into a table of members keyed by lowercased
 * name, and keeps one table for each type's GUID. type_entries() gathers plain COM data while the
 * GIL is released; MemberMap::of() takes the GIL back before it converts names through Python and
 * stores the table. Where of() gives null, a caller can fill a map of its own with ask(), which
 * stores each answer so that find() has it next time. Both expect the key to have gone through
 * lowered() already.
 */
#include "vellum/python/member_map.h"

#include <pybind11/pybind11.h>

#include <algorithm>
#include <map>
#include <optional>

#include "vellum/com/bstr.h"
#include "vellum/python/value_conversion.h"

namespace py = pybind11;

namespace vellum::python {

namespace {

// FUNCDESC::wFuncFlags: a member that browsers and dir() leave out.
constexpr WORD restricted_function = 0x1;

struct GuidLess {
    // Byte order means nothing for a GUID, but it is a consistent strict order, which is all the
    // map needs.
    bool operator()(const GUID& a, const GUID& b) const noexcept { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};

// Each type's map, made once; touched only with the GIL held.
std::map<GUID, std::shared_ptr<const MemberMap>, GuidLess>& known_types()
{
    // Allocated and not deleted, so no destructor runs over it while the process exits.
    static auto* types = new std::map<GUID, std::shared_ptr<const MemberMap>, GuidLess>;
    return *types;
}

std::string utf8_of(std::u16string_view text) { return python_text(text).cast<std::string>(); }

// The parameters a caller passes: the return value and locale are not.
int passed_parameters(const FUNCDESC& function)
{
    int count = 0;
    for (SHORT index = 0; index < function.cParams; ++index) {
        const USHORT flags = function.lprgelemdescParam[index].paramdesc.wParamFlags;
        if ((flags & (PARAMFLAG_FRETVAL | PARAMFLAG_FLCID)) == 0) {
            ++count;
        }
    }
    return count;
}

} // namespace

std::string lowered(std::string_view name)
{
    std::string result(name);
    // Only A to Z change. The bytes of a multi-byte UTF-8 character all lie above that range, so
    // they pass through whole, and the result does not depend on the C locale.
    std::transform(result.begin(), result.end(), result.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; });
    return result;
}

namespace {

// What one function of the type information says, read without the GIL:
// the object may be a proxy, whose calls wait for another thread.
struct FunctionEntry {
    MEMBERID dispid;
    INVOKEKIND kind;
    bool takes_arguments;
    bool restricted;
    com::BStr name;
};

struct TypeEntries {
    GUID guid{};
    com::BStr name;
    std::vector<FunctionEntry> functions;
};

std::optional<TypeEntries> type_entries(IDispatch* object,
    const std::map<GUID, std::shared_ptr<const MemberMap>, GuidLess>& known)
{
    UINT count = 0;
    com::ComPtr<ITypeInfo> type;
    if (FAILED(object->GetTypeInfoCount(&count)) || count == 0 ||
        FAILED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, type.put())) || !type) {
        return std::nullopt;
    }
    TYPEATTR* attributes = nullptr;
    if (FAILED(type->GetTypeAttr(&attributes)) || attributes == nullptr) {
        return std::nullopt;
    }
    TypeEntries entries;
    // The GUID and the count are copied out because attributes may not be read after
    // ReleaseTypeAttr, which runs before either way out below.
    entries.guid = attributes->guid;
    const WORD function_count = attributes->cFuncs;
    type->ReleaseTypeAttr(attributes);
    // For a type with a table already, the GUID alone goes back, with name and functions left
    // empty; this saves a call or more for each function, which is costly through a proxy.
    if (known.find(entries.guid) != known.end()) {
        return entries;
    }
    type->GetDocumentation(MEMBERID_NIL, entries.name.put(), nullptr, nullptr, nullptr);
    for (UINT index = 0; index < function_count; ++index) {
        FUNCDESC* function = nullptr;
        // A function whose description cannot be read is left out, and the rest of the type is
        // still listed.
        if (FAILED(type->GetFuncDesc(index, &function)) || function == nullptr) {
            continue;
        }
        BSTR name = nullptr;
        UINT names = 0;
        // Room for one name asks for the member's own name only; the names of its parameters would
        // follow it.
        if (SUCCEEDED(type->GetNames(function->memid, &name, 1, &names)) && names == 1) {
            FunctionEntry& entry = entries.functions.emplace_back(FunctionEntry{function->memid, function->invkind,
                passed_parameters(*function) > 0, (function->wFuncFlags & restricted_function) != 0, com::BStr()});
            entry.name.attach(name);
        }
        type->ReleaseFuncDesc(function);
    }
    return entries;
}

} // namespace

std::shared_ptr<const MemberMap> MemberMap::of(IDispatch* object)
{
    std::optional<TypeEntries> entries;
    {
        py::gil_scoped_release unlocked;
        entries = type_entries(object, known_types());
    }
    if (!entries) {
        return nullptr;
    }
    // Found here when type_entries() stopped early, or when another thread stored the type while
    // the GIL was released. Entries are not erased, so an early stop does not reach the code below
    // with its empty list.
    if (auto found = known_types().find(entries->guid); found != known_types().end()) {
        return found->second;
    }
    auto map = std::make_shared<MemberMap>();
    map->type_name_ = utf8_of(entries->name.view());
    for (const FunctionEntry& function : entries->functions) {
        const std::string name = utf8_of(function.name.view());
        // A property's get and put are separate functions with one name, so their flags gather in
        // one Member: a get and a put of Width leave get and put both true.
        Member& member = map->members_[lowered(name)];
        member.dispid = function.dispid;
        member.name = name;
        member.method |= function.kind == INVOKE_FUNC;
        member.get |= function.kind == INVOKE_PROPERTYGET;
        member.put |= function.kind == INVOKE_PROPERTYPUT;
        member.putref |= function.kind == INVOKE_PROPERTYPUTREF;
        // Only a get's parameters count. A put has at least the new value as a parameter, which
        // would otherwise make a plain property look like one that is called.
        member.get_takes_arguments |= function.kind == INVOKE_PROPERTYGET && function.takes_arguments;
        member.restricted |= function.restricted;
    }
    known_types().emplace(entries->guid, map);
    return map;
}

const Member* MemberMap::find(std::string_view lowered_name) const
{
    const auto found = members_.find(std::string(lowered_name));
    return found == members_.end() ? nullptr : &found->second;
}

const Member* MemberMap::ask(IDispatch* object, std::string_view name, std::string_view lowered_name)
{
    const std::u16string text = text_of_python(py::str(std::string(name)));
    std::u16string copy = text;
    LPOLESTR names[] = {reinterpret_cast<LPOLESTR>(copy.data())};
    DISPID dispid = DISPID_UNKNOWN;
    HRESULT result = S_OK;
    {
        py::gil_scoped_release unlocked;
        result = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &dispid);
    }
    // A refusal is not stored, so the same name is asked of the object again next time.
    if (FAILED(result)) {
        return nullptr;
    }
    Member& member = members_[std::string(lowered_name)];
    // In field order: method is false, get, put and putref are true, and the last two are false.
    // is_called() is therefore false for a name learned this way. The returned pointer stays valid
    // as the map grows, since rehashing does not move its elements.
    member = Member{dispid, std::string(name), false, true, true, true, false, false};
    return &member;
}

std::vector<std::string> MemberMap::names() const
{
    std::vector<std::string> result;
    for (const auto& [key, member] : members_) {
        if (!member.restricted) {
            result.push_back(member.name);
        }
    }
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace vellum::python
