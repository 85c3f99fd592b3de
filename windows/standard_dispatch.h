#pragma once

// The system's standard dispatch over one of our objects: IDispatch as
// CreateStdDispatch makes it from the vtable form of the object's dual
// interface, calling the object through that vtable. For comparing our own
// IDispatch with the system's, in the agreement cases and the benchmark.

#include <oleauto.h>
#include <windows.h>

namespace vellum::windows {

// One reference for the caller, or null when the object has no type
// information or the system makes no dispatch. The caller keeps object
// alive for as long as it uses the result.
inline IDispatch* standard_dispatch_of(IDispatch& object)
{
    ITypeInfo* dispatch_form = nullptr;
    if (FAILED(object.GetTypeInfo(0, LOCALE_USER_DEFAULT, &dispatch_form))) {
        return nullptr;
    }
    IDispatch* standard = nullptr;
    HREFTYPE reference = 0;
    ITypeInfo* vtable_form = nullptr;
    TYPEATTR* attributes = nullptr;
    if (SUCCEEDED(dispatch_form->GetRefTypeOfImplType(static_cast<UINT>(-1), &reference)) &&
        SUCCEEDED(dispatch_form->GetRefTypeInfo(reference, &vtable_form)) &&
        SUCCEEDED(vtable_form->GetTypeAttr(&attributes))) {
        void* vtable = nullptr;
        if (SUCCEEDED(object.QueryInterface(attributes->guid, &vtable))) {
            IUnknown* made = nullptr;
            if (SUCCEEDED(CreateStdDispatch(nullptr, vtable, vtable_form, &made))) {
                made->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&standard));
                made->Release();
            }
            static_cast<IUnknown*>(vtable)->Release();
        }
        vtable_form->ReleaseTypeAttr(attributes);
    }
    if (vtable_form != nullptr) {
        vtable_form->Release();
    }
    dispatch_form->Release();
    return standard;
}

} // namespace vellum::windows
