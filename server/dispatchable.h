#pragma once

// Dispatchable<Derived, Interface, table, Others...>: an object of ours
// whose dual Interface is reached late-bound through the member table, by
// name or by identifier, reaching the same early-bound methods; its
// failures come with error information. Its IDispatch (what
// QueryInterface gives for IID_IDispatch) is Interface's. Others may hold
// DispatchFace bases, further dual interfaces each with an IDispatch of
// its own over its own table. Each interface's type information is the
// type library's when the library describes it.

#include "vellum/com/implements.h"
#include "vellum/server/dispatcher.h"
#include "vellum/server/member_table.h"
#include "vellum/server/type_library.h"

namespace vellum::server {

// The IDispatch slots of Derived's dual Interface, over table.
template <class Derived, class Interface, const MemberTable& table>
class DispatchFace : public Interface {
public:
    // The interface this base implements, as com::Implements finds it.
    using FaceOf = Interface;

    STDMETHOD(GetTypeInfoCount)(UINT* count) noexcept override
    {
        if (count == nullptr) {
            return E_INVALIDARG;
        }
        *count = library_describes(table.iid) ? 1 : 0;
        return S_OK;
    }
    STDMETHOD(GetTypeInfo)(UINT index, LCID, ITypeInfo** type_info) noexcept override
    {
        if (type_info == nullptr) {
            return E_INVALIDARG;
        }
        *type_info = nullptr;
        return index == 0 && library_describes(table.iid) ? interface_type_info(table.iid, type_info) : DISP_E_BADINDEX;
    }
    STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* names, UINT name_count, LCID, DISPID* dispids) noexcept override
    {
        return riid == IID_NULL ? ids_of_names(table, names, name_count, dispids) : DISP_E_UNKNOWNINTERFACE;
    }
    STDMETHOD(Invoke)
    (DISPID member, REFIID riid, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
        UINT* argument_error) noexcept override
    {
        if (riid != IID_NULL) {
            return DISP_E_UNKNOWNINTERFACE;
        }
        Interface& self = *static_cast<Derived*>(this);
        return invoke(table, self, member, flags, parameters, result, exception, argument_error);
    }

    // Whether riid is this face's interface.
    static bool is_face(REFIID riid) noexcept { return riid == table.iid; }

protected:
    DispatchFace() = default;
};

// Whether Base is a DispatchFace for riid.
template <class Base>
bool is_face_for(REFIID riid) noexcept
{
    if constexpr (requires { Base::is_face(riid); }) {
        return Base::is_face(riid);
    } else {
        return false;
    }
}

template <class Derived, class Interface, const MemberTable& table, class... Others>
class Dispatchable
    : public com::Implements<Derived, DispatchFace<Derived, Interface, table>, ISupportErrorInfo, Others...> {
public:
    // Every dual interface of the object raises error information.
    STDMETHOD(InterfaceSupportsErrorInfo)(REFIID riid) noexcept override
    {
        return riid == table.iid || (... || is_face_for<Others>(riid)) ? S_OK : S_FALSE;
    }

protected:
    Dispatchable() = default;
};

} // namespace vellum::server
