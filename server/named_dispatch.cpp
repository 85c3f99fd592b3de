/*
 * Calls an automation object's members by name and turns a failed call into a thrown Error. Gets,
 * puts and method calls build their DISPPARAMS and meet in invoked, which has dispid_of resolve
 * the name before it calls the object's Invoke. Identifiers found are kept in dispids_, so a
 * repeated name skips the lookup. A DISP_E_EXCEPTION leaves through throw_exception_info, other
 * failures through throw_failure, and description_of supplies text where the object gave none.
 */
#include "vellum/server/named_dispatch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "vellum/com/bstr.h"
#include "vellum/com/ole_text.h"
#include "vellum/tokens/error.h"
#include "vellum/tokens/error_codes.h"

namespace vellum::server {

namespace {

// The failure's own description, or for one that came without any, what
// its result says, so that no failure reaches a user as an empty text.
std::u16string description_of(HRESULT failure, std::u16string_view description)
{
    if (!description.empty()) {
        return std::u16string(description);
    }
    switch (failure) {
    case DISP_E_OVERFLOW:
        return errors::overflow_error().description();
    case DISP_E_TYPEMISMATCH:
        return errors::type_mismatch_error().description();
    case DISP_E_PARAMNOTOPTIONAL:
        return errors::argument_not_optional_error().description();
    case E_OUTOFMEMORY:
        return errors::out_of_memory_error().description();
    case E_NOTIMPL:
        return u"Not implemented";
    default: {
        char text[32];
        // A text such as "Automation error 0x80004005" takes 27 characters and a terminator, so it
        // fits. It is ASCII, so each char widens directly to UTF-16.
        std::snprintf(text, sizeof text, "Automation error 0x%08X", static_cast<unsigned>(failure));
        return std::u16string(text, text + std::strlen(text));
    }
    }
}

[[noreturn]] void throw_exception_info(EXCEPINFO& exception)
{
    // An object may postpone filling in the strings until they are wanted, so this has to run
    // before they are read.
    if (exception.pfnDeferredFillIn != nullptr) {
        exception.pfnDeferredFillIn(&exception);
    }
    com::BStr source;
    com::BStr description;
    // The caller of Invoke owns these strings; the BStr objects take them over so that the throw
    // frees them.
    source.attach(std::exchange(exception.bstrSource, nullptr));
    description.attach(std::exchange(exception.bstrDescription, nullptr));
    SysFreeString(std::exchange(exception.bstrHelpFile, nullptr));
    // With scode 0 and wCode 1001 the Error carries 1001, described as "Automation error
    // 0x000003E9" if no text came.
    const int32_t number = exception.scode != 0 ? exception.scode : exception.wCode;
    throw Error(number, description_of(number, description.view()), std::u16string(source.view()));
}

} // namespace

void throw_failure(HRESULT failure)
{
    if (failure == DISP_E_UNKNOWNNAME || failure == DISP_E_MEMBERNOTFOUND) {
        throw errors::member_not_supported_error();
    }
    com::ComPtr<IErrorInfo> info;
    com::BStr source;
    com::BStr description;
    // Fetching the thread's error object also clears it. When there is none, both strings stay
    // empty and the fallbacks below apply.
    if (GetErrorInfo(0, info.put()) == S_OK) {
        info->GetSource(source.put());
        info->GetDescription(description.put());
    }
    throw Error(failure, description_of(failure, description.view()),
        source.length() > 0 ? std::u16string(source.view()) : std::u16string(u"VellumServer"));
}

namespace {

// The identifier of name on an object whose GetIDsOfNames is not
// implemented, as script engines' objects may leave it: through
// IDispatchEx, ignoring case as GetIDsOfNames does. E_NOTIMPL when the
// object has no IDispatchEx either.
HRESULT dynamic_dispid(const com::ComPtr<IDispatch>& object, std::u16string_view name, DISPID& dispid)
{
    const com::ComPtr<IDispatchEx> dynamic = object.query<IDispatchEx>();
    if (!dynamic) {
        return E_NOTIMPL;
    }
    const com::BStr text(name);
    return dynamic->GetDispID(text.get(), fdexNameCaseInsensitive, &dispid);
}

} // namespace

DISPID NamedDispatch::dispid_of(std::u16string_view name)
{
    // The match is exact, so "Left" and "left" get separate entries even where the object gives
    // both the same identifier.
    const auto known =
        std::find_if(dispids_.begin(), dispids_.end(), [&](const auto& entry) { return entry.first == name; });
    if (known != dispids_.end()) {
        return known->second;
    }
    std::u16string text(name);
    LPOLESTR names[] = {com::ole_text(text.data())};
    DISPID dispid = DISPID_UNKNOWN;
    HRESULT found = object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &dispid);
    if (found == E_NOTIMPL) {
        found = dynamic_dispid(object_, name, dispid);
    }
    if (FAILED(found)) {
        throw_failure(found);
    }
    // Reached only after success, so a name that failed is looked up afresh next time.
    dispids_.emplace_back(std::move(text), dispid);
    return dispid;
}

com::Variant NamedDispatch::invoked(std::u16string_view name, WORD flags, DISPPARAMS& parameters)
{
    const DISPID dispid = dispid_of(name);
    com::Variant result;
    EXCEPINFO exception{};
    UINT argument_error = 0;
    const HRESULT called = object_->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result.put(),
        &exception, &argument_error);
    if (called == DISP_E_EXCEPTION) {
        throw_exception_info(exception);
    }
    if (FAILED(called)) {
        throw_failure(called);
    }
    return result;
}

void NamedDispatch::assigned(std::u16string_view name, WORD flags, com::Variant value)
{
    // Invoke expects the new value of a property as a named argument with this identifier, hence
    // one argument, of which one is named.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{value.get(), &named, 1, 1};
    invoked(name, flags, parameters);
}

void NamedDispatch::put(std::u16string_view name, com::Variant value)
{
    assigned(name, DISPATCH_PROPERTYPUT, std::move(value));
}

void NamedDispatch::putref(std::u16string_view name, IDispatch* object)
{
    assigned(name, DISPATCH_PROPERTYPUTREF, com::Variant(object));
}

com::Variant NamedDispatch::get(std::u16string_view name)
{
    DISPPARAMS parameters{nullptr, nullptr, 0, 0};
    return invoked(name, DISPATCH_PROPERTYGET, parameters);
}

com::Variant NamedDispatch::call(std::u16string_view name, std::span<com::Variant> arguments)
{
    // The platform's convention: the last argument first.
    std::vector<VARIANTARG> reversed;
    // Arguments a, b, c go out as c, b, a. The copies are shallow: the caller's variants still own
    // the strings and objects, so the copies must not be cleared.
    reversed.reserve(arguments.size());
    std::transform(arguments.rbegin(), arguments.rend(), std::back_inserter(reversed),
        [](const com::Variant& argument) { return argument.value(); });
    DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    return invoked(name, DISPATCH_METHOD, parameters);
}

} // namespace vellum::server
