/*
 * These functions manage the lifetime of a VARIANT and give the conversion code its type checks
 * and raw access through references. A VARIANT owns its string or one reference to its object,
 * while a by-reference one owns nothing and is never followed when cleared or copied. Clearing and
 * copying check the type first and leave an unsupported one untouched.
 */
#include "vellum/platform_api/variant_functions.h"

#include <cstring>

#include "vellum/platform/values/variant_type_checks.h"
#include "vellum/platform_api/result_codes.h"
#include "vellum/platform_api/sys_string.h"
#include "vellum/platform_api/unknown.h"

namespace vellum::platform {

// The match is on the whole type, so a type with VT_BYREF or VT_ARRAY added is refused, as is
// VT_VARIANT itself.
bool is_supported_value_type(VARTYPE type)
{
    switch (type) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_DECIMAL:
    case VT_BOOL:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_UNKNOWN:
    case VT_ERROR:
        return true;
    default:
        return false;
    }
}

bool is_supported_variant_type(VARTYPE type)
{
    if ((type & VT_BYREF) == 0) {
        return is_supported_value_type(type);
    }
    // VT_VARIANT is valid only behind a reference, while VT_EMPTY and VT_NULL have no data to
    // refer to. An array flag survives the masking and so is refused.
    const VARTYPE referenced = type & ~VT_BYREF;
    return referenced == VT_VARIANT ||
           (referenced != VT_EMPTY && referenced != VT_NULL && is_supported_value_type(referenced));
}

size_t referenced_size(VARTYPE type)
{
    switch (type) {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
        return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
        return 8;
    case VT_DECIMAL:
        return sizeof(DECIMAL);
    default:
        // Strings and objects are stored as pointers.
        return sizeof(void*);
    }
}

void* value_place(VARIANT& value)
{
    // A DECIMAL begins at the VARIANT's first byte, over the type; the other values begin after
    // the reserved words.
    return value.vt == VT_DECIMAL ? static_cast<void*>(&value.decVal) : static_cast<void*>(&value.llVal);
}

VARIANT value_at(VARTYPE type, const void* reference)
{
    VARIANT value;
    VariantInit(&value);
    if (type == VT_DECIMAL) {
        std::memcpy(&value.decVal, reference, sizeof(DECIMAL));
    } else {
        // A VT_I2 fills only two of these eight bytes, so the rest are zeroed first to leave none
        // undefined.
        value.llVal = 0;
        std::memcpy(&value.llVal, reference, referenced_size(type));
    }
    // Has to come last, because copying a decimal also overwrites the type.
    value.vt = type;
    return value;
}

void store_at(const VARIANT& value, void* reference)
{
    if (value.vt == VT_DECIMAL) {
        // All but the reserved first word, which is the type of a VARIANT
        // when the reference points into one.
        constexpr size_t reserved = sizeof(DECIMAL::wReserved);
        std::memcpy(static_cast<char*>(reference) + reserved, reinterpret_cast<const char*>(&value.decVal) + reserved,
            sizeof(DECIMAL) - reserved);
    } else {
        // For a string or an object only the pointer is written: nothing is duplicated and no
        // reference is added.
        std::memcpy(reference, &value.llVal, referenced_size(value.vt));
    }
}

} // namespace vellum::platform

using vellum::platform::is_supported_variant_type;

// Does not release earlier contents and leaves the value bytes as they are, so it suits new memory
// or contents already handed on. The pointer must not be null.
STDAPI_(void) VariantInit(VARIANTARG* variant)
{
    variant->vt = VT_EMPTY;
    variant->wReserved1 = 0;
    variant->wReserved2 = 0;
    variant->wReserved3 = 0;
}

STDAPI VariantClear(VARIANTARG* variant)
{
    if (variant == nullptr) {
        return E_INVALIDARG;
    }
    if (!is_supported_variant_type(variant->vt)) {
        return DISP_E_BADVARTYPE;
    }
    // A VT_BYREF type does not match here or below, so a string or object that is only referred to
    // is not released.
    if (variant->vt == VT_BSTR) {
        SysFreeString(variant->bstrVal);
    } else if ((variant->vt == VT_DISPATCH || variant->vt == VT_UNKNOWN) && variant->punkVal != nullptr) {
        variant->punkVal->Release();
    }
    VariantInit(variant);
    return S_OK;
}

STDAPI VariantCopy(VARIANTARG* destination, const VARIANTARG* source)
{
    if (destination == nullptr || source == nullptr) {
        return E_INVALIDARG;
    }
    // This comes before the type check, so copying a VARIANT onto itself succeeds whatever it
    // holds.
    if (destination == source) {
        return S_OK;
    }
    if (!is_supported_variant_type(source->vt)) {
        return DISP_E_BADVARTYPE;
    }
    VARIANT copy = *source;
    // A null BSTR too becomes a new, empty one.
    if (source->vt == VT_BSTR) {
        // Measured in bytes, so embedded NULs and an odd length survive. The duplicate is made
        // before the destination is cleared, so running out of memory leaves the destination
        // intact.
        copy.bstrVal =
            SysAllocStringByteLen(reinterpret_cast<LPCSTR>(source->bstrVal), SysStringByteLen(source->bstrVal));
        if (copy.bstrVal == nullptr) {
            return E_OUTOFMEMORY;
        }
    }
    const HRESULT cleared = VariantClear(destination);
    if (FAILED(cleared)) {
        if (copy.vt == VT_BSTR) {
            // The destination kept its old contents, so the duplicate has no owner and is freed.
            SysFreeString(copy.bstrVal);
        }
        return cleared;
    }
    if ((copy.vt == VT_DISPATCH || copy.vt == VT_UNKNOWN) && copy.punkVal != nullptr) {
        copy.punkVal->AddRef();
    }
    *destination = copy;
    return S_OK;
}
