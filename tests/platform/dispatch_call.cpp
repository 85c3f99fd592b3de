/*
 * Looks up a member's id with GetIDsOfNames and passes it, with the packed arguments, to Invoke on
 * the same object.
 */
#include "tests/platform/dispatch_call.h"

namespace vellum::testing {

HRESULT call_by_name(IDispatch& object, const OLECHAR* name, WORD flags, std::span<vellum::com::Variant> arguments,
    VARIANT* result, EXCEPINFO* exception)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID member = DISPID_UNKNOWN;
    const HRESULT found = object.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &member);
    if (FAILED(found)) {
        return found;
    }
    DISPID put = DISPID_PROPERTYPUT;
    const bool is_put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    // The cast needs Variant to have exactly the layout of VARIANT. A put with one value has
    // counts 1 and 1; a method with two arguments has 2 and 0.
    DISPPARAMS parameters{reinterpret_cast<VARIANT*>(arguments.data()), is_put ? &put : nullptr,
        static_cast<UINT>(arguments.size()), is_put ? 1u : 0u};
    return object.Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result, exception, nullptr);
}

} // namespace vellum::testing
