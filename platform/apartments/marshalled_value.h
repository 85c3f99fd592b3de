#pragma once

// MarshalledValue: a VARIANT on its way from one apartment to another.
// Plain values travel as they are (texts as copies, which any thread may
// free); an object travels as a reference for the receiving apartment.

#include <memory>

#include "vellum/com/variant.h"
#include "vellum/platform/apartments/export_reference.h"

namespace vellum::platform {

class MarshalledValue {
public:
    // On the value's thread: a copy of value, which stays the caller's.
    // DISP_E_BADVARTYPE for a type that cannot travel (a reference among
    // them); the failures of marshal_object; E_OUTOFMEMORY.
    HRESULT copy_from(const VARIANT& value);
    // The same for an object given as interface iid (value's VT_DISPATCH or
    // VT_UNKNOWN holding that interface), which it arrives as in one step.
    HRESULT copy_from(const VARIANT& value, REFIID iid);
    // The same for the value that reference points to, of type type
    // (VT_VARIANT: a whole VARIANT).
    HRESULT copy_from_reference(VARTYPE type, const void* reference);

    // On the receiving thread, once: the value, owned by out, which is
    // overwritten without being cleared; an object as IDispatch or IUnknown
    // (its VARIANT type), or as the interface it was given as. The failures
    // of unmarshal_object.
    HRESULT move_to(VARIANT& out);
    // The value into the location reference of type type, releasing what
    // was there; DISP_E_TYPEMISMATCH (nothing changed) when it is not of
    // that type.
    HRESULT move_to_reference(VARTYPE type, void* reference);

private:
    com::Variant plain_;
    // VT_DISPATCH or VT_UNKNOWN for an object, with object_ null for a null one.
    VARTYPE object_type_ = VT_EMPTY;
    IID object_iid_ = IID_NULL;
    std::unique_ptr<ExportReference> object_;
};

} // namespace vellum::platform
