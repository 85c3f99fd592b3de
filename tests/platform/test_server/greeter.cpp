/*
 * Serves late-bound callers by hand: GetIDsOfNames turns member names into dispids, and Invoke
 * switches on the dispid to reach add, name or the member that reports an error. Arguments pass
 * through VariantChangeType, so other types are accepted where they convert, and a null result
 * pointer means the caller does not want the value. A property put stores name_, which a later get
 * returns.
 */
#include "tests/platform/test_server/greeter.h"

#include <string_view>

#include "tests/platform/test_server/dispatch_exception.h"
#include "tests/platform/test_server/greeter_type_info.h"
#include "tests/platform/test_server/member_names.h"
#include "vellum/com/variant.h"

using vellum::com::Variant;

HRESULT Greeter::GetTypeInfoCount(UINT* count) noexcept
{
    *count = 1;
    return S_OK;
}

HRESULT Greeter::GetTypeInfo(UINT index, LCID, ITypeInfo** type_info) noexcept
{
    *type_info = nullptr;
    // GetTypeInfoCount promises one type info, so 0 is the only valid index.
    if (index != 0) {
        return DISP_E_BADINDEX;
    }
    return vellum::com::make<GreeterTypeInfo>().copy_to(type_info);
}

HRESULT Greeter::GetIDsOfNames(REFIID, LPOLESTR* names, UINT name_count, LCID, DISPID* dispids) noexcept
{
    // A new member needs an entry here and a case in Invoke; without the case, its dispid would
    // end in DISP_E_MEMBERNOTFOUND.
    constexpr MemberName members[] = {{u"Add", greeter_add}, {u"Name", greeter_name}, {u"Fail", greeter_fail}};
    return dispids_of_names(members, names, name_count, dispids);
}

HRESULT Greeter::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
    EXCEPINFO* exception, UINT* argument_error) noexcept
{
    if (parameters == nullptr) {
        return E_INVALIDARG;
    }
    switch (member) {
    case greeter_add:
        return add(*parameters, result, argument_error);
    case greeter_name:
        return name(flags, *parameters, result);
    case greeter_fail:
        return dispatch_exception(exception, greeter_error_source, greeter_error_description, E_FAIL);
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT Greeter::InterfaceSupportsErrorInfo(REFIID riid) noexcept { return riid == IID_IGreeter ? S_OK : S_FALSE; }

HRESULT Greeter::add(const DISPPARAMS& parameters, VARIANT* result, UINT* argument_error)
{
    if (parameters.cNamedArgs != 0) {
        return DISP_E_NONAMEDARGS;
    }
    if (parameters.cArgs != 2) {
        return DISP_E_BADPARAMCOUNT;
    }
    int32_t sum = 0;
    for (UINT i = 0; i < 2; ++i) {
        Variant argument;
        // Converts into a fresh Variant and leaves the caller's argument unchanged; the string "2"
        // and the number 3 add up to 5.
        const HRESULT converted = VariantChangeType(argument.put(), &parameters.rgvarg[i], 0, VT_I4);
        if (FAILED(converted)) {
            // rgvarg holds the arguments in reverse, and the index reported is the one in rgvarg:
            // for Add(1, "x") the text comes first, so 0 is reported.
            if (argument_error != nullptr) {
                *argument_error = i;
            }
            return converted;
        }
        sum += argument.value().lVal;
    }
    return result == nullptr ? S_OK : Variant(sum).copy_to(result);
}

HRESULT Greeter::name(WORD flags, const DISPPARAMS& parameters, VARIANT* result)
{
    if ((flags & DISPATCH_PROPERTYPUT) != 0) {
        // A property put passes its new value as one argument named DISPID_PROPERTYPUT, so both
        // counts must be 1 before rgdispidNamedArgs[0] is read.
        if (parameters.cArgs != 1 || parameters.cNamedArgs != 1 ||
            parameters.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
            return DISP_E_BADPARAMCOUNT;
        }
        Variant text;
        const HRESULT converted = VariantChangeType(text.put(), &parameters.rgvarg[0], 0, VT_BSTR);
        if (SUCCEEDED(converted)) {
            // detach gives up the Variant's ownership, so the string has one owner, name_. This
            // runs only after a successful conversion, so a failed put keeps the old name.
            name_.attach(text.detach().bstrVal);
        }
        return converted;
    }
    if ((flags & DISPATCH_PROPERTYGET) == 0 || parameters.cArgs != 0) {
        return DISP_E_MEMBERNOTFOUND;
    }
    return result == nullptr ? S_OK : Variant(name_.view()).copy_to(result);
}
