#pragma once

// Initialising, clearing, copying and converting VARIANTs. Supported types:
// VT_EMPTY, VT_NULL, the integers (VT_I1..VT_UI8, VT_INT, VT_UINT), VT_R4,
// VT_R8, VT_BOOL, VT_BSTR, VT_DISPATCH, VT_UNKNOWN, VT_ERROR, and VT_BYREF of
// each of them and of VT_VARIANT. Any other type fails with DISP_E_BADVARTYPE.

#include "platform_api/variant_types.h"

// Flags of VariantChangeType.
inline constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
// A VT_BOOL becomes "True" or "False" rather than "-1" or "0".
inline constexpr USHORT VARIANT_ALPHABOOL = 0x02;
inline constexpr USHORT VARIANT_NOUSEROVERRIDE = 0x04;
// As VARIANT_ALPHABOOL; the names are always the invariant English ones.
inline constexpr USHORT VARIANT_LOCALBOOL = 0x10;

// Sets the type to VT_EMPTY without looking at the old contents.
STDAPI_(void) VariantInit(VARIANTARG* variant);
// Frees what the variant owns (a BSTR, an object reference; nothing through
// VT_BYREF) and leaves it VT_EMPTY.
STDAPI VariantClear(VARIANTARG* variant);
// Clears destination, then copies source into it: a new BSTR (an empty one
// for a null BSTR), an AddRef'd
// object, the same pointer for VT_BYREF. Nothing happens when both are one.
STDAPI VariantCopy(VARIANTARG* destination, const VARIANTARG* source);
// Converts source (VT_BYREF dereferenced; a null reference is
// DISP_E_TYPEMISMATCH) to type into destination, which may be source
// itself; destination is cleared only on success. Every value but VT_ERROR
// converts to VT_NULL, and every one but VT_NULL and VT_ERROR to VT_EMPTY. Numbers: integers in range, reals rounded to
// the nearest integer, ties to even; out of range is DISP_E_OVERFLOW, but an integer of the same width and the other
// signedness is taken bit for bit (VT_I4 -1 is VT_UI4 0xFFFFFFFF). A boolean is its 16-bit integer, as it is (true -1,
// false 0, and any other value kept); any nonzero number is true. A null VT_DISPATCH converts to no value type
// (DISP_E_BADVARTYPE). Texts use the invariant "." form: numbers read with optional spaces, sign, fraction and
// exponent, written with up to 15 (R8) or 7 (R4) significant digits, in exponent form ("1E+20", "1E-05") when the
// decimal exponent is below -4 or reaches that count. "True" and "False" (any case) read as booleans. A text is read up
// to its first NUL. VT_EMPTY reads as 0, false and ""; VT_NULL, VT_ERROR and objects convert only to their own kind
// (objects to each other through QueryInterface) and as above to VT_EMPTY and VT_NULL. Anything else is
// DISP_E_TYPEMISMATCH.
STDAPI VariantChangeType(VARIANTARG* destination, const VARIANTARG* source, USHORT flags, VARTYPE type);
// VariantChangeType; the locale is not used, texts are always invariant.
STDAPI VariantChangeTypeEx(VARIANTARG* destination, const VARIANTARG* source, LCID locale, USHORT flags, VARTYPE type);
