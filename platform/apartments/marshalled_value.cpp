/*
 * Holds one VARIANT value while it goes from one thread to another. An interface pointer is kept
 * as a reference made by marshal_object and turned back by unmarshal_object; other supported
 * values are kept as a copy in plain_. copy_from and copy_from_reference fill it on the giving
 * side, move_to and move_to_reference empty it on the receiving side, with object_type_ telling
 * which form is held.
 */
#include "vellum/platform/apartments/marshalled_value.h"

#include <cstring>

#include "vellum/platform/apartments/object_handoff.h"
#include "vellum/platform/values/variant_type_checks.h"

namespace vellum::platform {

namespace {

// The bytes that a reference to a value of type type points to; 0 for a
// type that cannot travel by reference.
size_t travelling_size(VARTYPE type)
{
    return type != VT_VARIANT && is_supported_variant_type(VT_BYREF | type) ? referenced_size(type) : 0;
}

} // namespace

HRESULT MarshalledValue::copy_from(const VARIANT& value)
{
    return copy_from(value, value.vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown);
}

HRESULT MarshalledValue::copy_from(const VARIANT& value, REFIID iid)
{
    if (value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN) {
        object_type_ = value.vt;
        object_iid_ = iid;
        // A null pointer still records its type, so it arrives as a null VT_DISPATCH or VT_UNKNOWN
        // and not as VT_EMPTY.
        return value.punkVal == nullptr ? S_OK : marshal_object(*value.punkVal, object_, iid);
    }
    // An array travels nowhere; what it would reach refuses it anyway.
    if ((value.vt & VT_ARRAY) != 0) {
        return DISP_E_TYPEMISMATCH;
    }
    if ((value.vt & VT_BYREF) != 0 || !is_supported_value_type(value.vt)) {
        return DISP_E_BADVARTYPE;
    }
    return VariantCopy(plain_.put(), &value);
}

HRESULT MarshalledValue::copy_from_reference(VARTYPE type, const void* reference)
{
    if (type == VT_VARIANT) {
        return copy_from(*static_cast<const VARIANT*>(reference));
    }
    const size_t size = travelling_size(type);
    return size == 0 ? DISP_E_BADVARTYPE : copy_from(value_at(type, reference));
}

HRESULT MarshalledValue::move_to(VARIANT& out)
{
    if (object_type_ == VT_EMPTY) {
        out = plain_.detach();
        return S_OK;
    }
    void* object = nullptr;
    if (object_) {
        const HRESULT unmarshalled = unmarshal_object(std::move(object_), object_iid_, &object);
        if (FAILED(unmarshalled)) {
            return unmarshalled;
        }
    }
    VariantInit(&out);
    out.vt = object_type_;
    // The cast from void* holds only if, for VT_DISPATCH, object_iid_ names IDispatch or an
    // interface derived from it.
    if (object_type_ == VT_DISPATCH) {
        out.pdispVal = static_cast<IDispatch*>(object);
    } else {
        out.punkVal = static_cast<IUnknown*>(object);
    }
    return S_OK;
}

HRESULT MarshalledValue::move_to_reference(VARTYPE type, void* reference)
{
    const size_t size = type == VT_VARIANT ? sizeof(VARIANT) : travelling_size(type);
    if (size == 0) {
        return DISP_E_BADVARTYPE;
    }
    // The new value is received first, so a failure leaves the caller's old one in place.
    VARIANT fresh;
    const HRESULT moved = move_to(fresh);
    if (FAILED(moved)) {
        return moved;
    }
    if (type == VT_VARIANT) {
        VariantClear(static_cast<VARIANT*>(reference));
        *static_cast<VARIANT*>(reference) = fresh;
        return S_OK;
    }
    // A place for VT_I4 cannot take a VT_BSTR: the new value is released and the old one kept.
    if (fresh.vt != type) {
        VariantClear(&fresh);
        return DISP_E_TYPEMISMATCH;
    }
    // old shares what the place holds, so clearing it releases the caller's old string or pointer
    // before the new one is stored.
    VARIANT old = value_at(type, reference);
    VariantClear(&old);
    store_at(fresh, reference);
    return S_OK;
}

} // namespace vellum::platform
