#include "vellum/server/dispatcher.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>

#include "vellum/com/com_ptr.h"
#include "vellum/com/ole_text.h"

namespace vellum::server {

namespace {

char16_t folded(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// The member dispid names for the access flags asks for; a put reaches
// only a put and a put by reference only a put by reference.
const Member* chosen_member(const MemberTable& table, DISPID dispid, WORD flags)
{
    constexpr MemberKind preference[] = {MemberKind::putref, MemberKind::put, MemberKind::method, MemberKind::get};
    for (const MemberKind kind : preference) {
        if ((flags & static_cast<WORD>(kind)) == 0) {
            continue;
        }
        const auto found = std::find_if(table.members.begin(), table.members.end(),
            [&](const Member& member) { return member.dispid == dispid && member.kind == kind; });
        if (found != table.members.end()) {
            return &*found;
        }
    }
    return nullptr;
}

using ArgumentSources = std::array<const VARIANT*, ParameterList::capacity>;

// The coerced arguments of one call, as many as the member has: most calls
// are property gets with none, and making and clearing a full array of
// VARIANTs each time would cost more than the call itself.
class ArgumentValues {
public:
    explicit ArgumentValues(size_t count) noexcept : count_(count)
    {
        for (size_t i = 0; i < count_; ++i) {
            new (&storage_[i * sizeof(com::Variant)]) com::Variant();
        }
    }
    ~ArgumentValues()
    {
        for (size_t i = 0; i < count_; ++i) {
            data()[i].~Variant();
        }
    }
    ArgumentValues(const ArgumentValues&) = delete;
    ArgumentValues& operator=(const ArgumentValues&) = delete;

    com::Variant* data() noexcept { return std::launder(reinterpret_cast<com::Variant*>(storage_)); }

private:
    alignas(com::Variant) std::byte storage_[ParameterList::capacity * sizeof(com::Variant)];
    size_t count_;
};

void set_argument_error(UINT* argument_error, UINT index)
{
    if (argument_error != nullptr) {
        *argument_error = index;
    }
}

// Where each parameter's argument stands in rgvarg: positional ones last
// to first, then the named ones; a put's value is the one named
// DISPID_PROPERTYPUT.
HRESULT find_arguments(const Member& member, const DISPPARAMS& parameters, ArgumentSources& sources,
    UINT* argument_error)
{
    const size_t count = member.parameters.size();
    if (member.kind == MemberKind::put || member.kind == MemberKind::putref) {
        // Without a value named as a put's there is nothing to put.
        if (parameters.cNamedArgs != 1 || parameters.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
            return DISP_E_PARAMNOTFOUND;
        }
        if (parameters.cArgs != count) {
            return DISP_E_BADPARAMCOUNT;
        }
        sources[0] = &parameters.rgvarg[0];
        return S_OK;
    }
    // Arguments beyond a get's would index its result, which is no collection.
    if (member.kind == MemberKind::get && parameters.cArgs > count) {
        return DISP_E_NOTACOLLECTION;
    }
    if (parameters.cArgs != count) {
        return DISP_E_BADPARAMCOUNT;
    }
    const UINT positional = parameters.cArgs - parameters.cNamedArgs;
    for (UINT i = 0; i < positional; ++i) {
        sources[i] = &parameters.rgvarg[parameters.cArgs - 1 - i];
    }
    for (UINT i = 0; i < parameters.cNamedArgs; ++i) {
        const DISPID position = parameters.rgdispidNamedArgs[i];
        if (position < 0 || static_cast<size_t>(position) >= count || sources[position] != nullptr) {
            set_argument_error(argument_error, i);
            return DISP_E_PARAMNOTFOUND;
        }
        sources[position] = &parameters.rgvarg[i];
    }
    return S_OK;
}

// A VARIANT parameter takes the argument as given, references followed.
HRESULT dereferenced_copy(const VARIANT& argument, com::Variant& value)
{
    const VARIANT& held =
        argument.vt == (VT_BYREF | VT_VARIANT) && argument.pvarVal != nullptr ? *argument.pvarVal : argument;
    if ((held.vt & VT_BYREF) != 0) {
        return VariantChangeType(value.put(), &held, 0, held.vt & ~VT_BYREF);
    }
    return VariantCopy(value.put(), &held);
}

// A colour is 32 bits whatever the sign: scripts pass 0x80000005 as the
// negative VT_I4 it also is, so a value that fits neither way overflows.
HRESULT coerced_colour(const VARIANT& argument, com::Variant& value)
{
    HRESULT coerced = VariantChangeType(value.put(), &argument, 0, VT_UI4);
    if (coerced == DISP_E_OVERFLOW) {
        coerced = VariantChangeType(value.put(), &argument, 0, VT_I4);
        if (SUCCEEDED(coerced)) {
            value.get()->vt = VT_UI4; // the same 32 bits
        }
    }
    return coerced;
}

bool is_missing(const VARIANT& argument) { return argument.vt == VT_ERROR && argument.scode == DISP_E_PARAMNOTFOUND; }

HRESULT coerce_arguments(const Member& member, const DISPPARAMS& parameters, const ArgumentSources& sources,
    com::Variant* arguments, UINT* argument_error)
{
    for (size_t i = 0; i < member.parameters.size(); ++i) {
        const VARIANT& argument = *sources[i];
        const UINT position = static_cast<UINT>(&argument - parameters.rgvarg);
        if (is_missing(argument)) {
            set_argument_error(argument_error, position);
            return DISP_E_PARAMNOTOPTIONAL;
        }
        const ValueType type = member.parameters[i].type;
        const HRESULT coerced = type == ValueType::variant ? dereferenced_copy(argument, arguments[i])
                                : type == ValueType::colour
                                    ? coerced_colour(argument, arguments[i])
                                    : VariantChangeType(arguments[i].put(), &argument, 0, vartype_of(type));
        if (FAILED(coerced)) {
            set_argument_error(argument_error, position);
            return coerced;
        }
    }
    return S_OK;
}

// A member's failure as Invoke reports it; without an EXCEPINFO to fill,
// the error information stays for the caller to take.
HRESULT exception_result(HRESULT failure, EXCEPINFO* exception)
{
    if (exception == nullptr) {
        return DISP_E_EXCEPTION;
    }
    com::ComPtr<IErrorInfo> info;
    GetErrorInfo(0, info.put());
    *exception = EXCEPINFO{};
    exception->scode = failure;
    if (info) {
        info->GetSource(&exception->bstrSource);
        info->GetDescription(&exception->bstrDescription);
    }
    return DISP_E_EXCEPTION;
}

} // namespace

bool same_name(std::u16string_view a, std::u16string_view b) noexcept
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](char16_t x, char16_t y) { return folded(x) == folded(y); });
}

HRESULT ids_of_names(const MemberTable& table, LPOLESTR* names, UINT name_count, DISPID* dispids) noexcept
{
    if (name_count == 0) {
        return S_OK;
    }
    if (names == nullptr || dispids == nullptr) {
        return E_INVALIDARG;
    }
    std::fill(dispids, dispids + name_count, DISPID_UNKNOWN);
    const auto named = [&](const Member& member) { return same_name(member.name, com::text_of(names[0])); };
    const auto member = std::find_if(table.members.begin(), table.members.end(), named);
    if (member == table.members.end()) {
        return DISP_E_UNKNOWNNAME;
    }
    dispids[0] = member->dispid;
    HRESULT result = S_OK;
    for (UINT i = 1; i < name_count; ++i) {
        for (const Member& candidate : table.members) {
            if (!named(candidate)) {
                continue;
            }
            const auto& parameters = candidate.parameters;
            const auto found = std::find_if(parameters.begin(), parameters.end(),
                [&](const Parameter& parameter) { return same_name(parameter.name, com::text_of(names[i])); });
            if (found != parameters.end()) {
                dispids[i] = static_cast<DISPID>(found - parameters.begin());
                break;
            }
        }
        result = dispids[i] == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : result;
    }
    return result;
}

HRESULT invoke(const MemberTable& table, IDispatch& object, DISPID dispid, WORD flags, const DISPPARAMS* parameters,
    VARIANT* result, EXCEPINFO* exception, UINT* argument_error) noexcept
{
    if (parameters == nullptr || (parameters->cArgs != 0 && parameters->rgvarg == nullptr) ||
        (parameters->cNamedArgs != 0 && parameters->rgdispidNamedArgs == nullptr) ||
        parameters->cNamedArgs > parameters->cArgs) {
        return E_INVALIDARG;
    }
    const Member* member = chosen_member(table, dispid, flags);
    if (member == nullptr) {
        return DISP_E_MEMBERNOTFOUND;
    }
    ArgumentSources sources{};
    HRESULT outcome = find_arguments(*member, *parameters, sources, argument_error);
    ArgumentValues arguments(member->parameters.size());
    if (SUCCEEDED(outcome)) {
        outcome = coerce_arguments(*member, *parameters, sources, arguments.data(), argument_error);
    }
    if (FAILED(outcome)) {
        return outcome;
    }
    const HRESULT called = member->invoke(object, arguments.data(), vartype_of(member->result), result);
    return FAILED(called) ? exception_result(called, exception) : called;
}

} // namespace vellum::server
