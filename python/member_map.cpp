#include "python/member_map.h"

#include <pybind11/pybind11.h>

#include <algorithm>
#include <map>

#include "com/bstr.h"
#include "python/value_conversion.h"

namespace py = pybind11;

namespace vellum::python {

namespace {

// FUNCDESC::wFuncFlags: a member that browsers and dir() leave out.
constexpr WORD restricted_function = 0x1;

struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const noexcept { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};

// Each type's map, made once; touched only with the GIL held.
std::map<GUID, std::shared_ptr<const MemberMap>, GuidLess>& known_types()
{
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
    std::transform(result.begin(), result.end(), result.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; });
    return result;
}

std::shared_ptr<const MemberMap> MemberMap::of(IDispatch* object)
{
    UINT count = 0;
    com::ComPtr<ITypeInfo> type;
    if (FAILED(object->GetTypeInfoCount(&count)) || count == 0 ||
        FAILED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, type.put())) || !type) {
        return nullptr;
    }
    TYPEATTR* attributes = nullptr;
    if (FAILED(type->GetTypeAttr(&attributes)) || attributes == nullptr) {
        return nullptr;
    }
    const GUID guid = attributes->guid;
    const WORD function_count = attributes->cFuncs;
    type->ReleaseTypeAttr(attributes);
    if (auto found = known_types().find(guid); found != known_types().end()) {
        return found->second;
    }

    auto map = std::make_shared<MemberMap>();
    map->typed_ = true;
    com::BStr type_name;
    if (SUCCEEDED(type->GetDocumentation(MEMBERID_NIL, type_name.put(), nullptr, nullptr, nullptr))) {
        map->type_name_ = utf8_of(type_name.view());
    }
    for (UINT index = 0; index < function_count; ++index) {
        FUNCDESC* function = nullptr;
        if (FAILED(type->GetFuncDesc(index, &function)) || function == nullptr) {
            continue;
        }
        com::BStr name;
        UINT names = 0;
        BSTR raw_name = nullptr;
        if (SUCCEEDED(type->GetNames(function->memid, &raw_name, 1, &names)) && names == 1) {
            name.attach(raw_name);
            Member& member = map->members_[lowered(utf8_of(name.view()))];
            member.dispid = function->memid;
            member.name = utf8_of(name.view());
            member.method |= function->invkind == INVOKE_FUNC;
            member.get |= function->invkind == INVOKE_PROPERTYGET;
            member.put |= function->invkind == INVOKE_PROPERTYPUT;
            member.putref |= function->invkind == INVOKE_PROPERTYPUTREF;
            if (function->invkind == INVOKE_PROPERTYGET && passed_parameters(*function) > 0) {
                member.get_takes_arguments = true;
            }
            member.restricted = (function->wFuncFlags & restricted_function) != 0;
        }
        type->ReleaseFuncDesc(function);
    }
    known_types().emplace(guid, map);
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
    if (FAILED(result)) {
        return nullptr;
    }
    Member& member = members_[std::string(lowered_name)];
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
