#pragma once

// Initialising, clearing, copying and converting VARIANTs. Supported types:
// VT_EMPTY, VT_NULL, the integers (VT_I1..VT_UI8, VT_INT, VT_UINT), VT_R4,
// VT_R8, VT_CY, VT_DATE, VT_DECIMAL, VT_BOOL, VT_BSTR, VT_DISPATCH,
// VT_UNKNOWN, VT_ERROR, and VT_BYREF of each of them and of VT_VARIANT. Any
// other type fails with DISP_E_BADVARTYPE, but an array (VT_ARRAY), which
// the platform does not convert, is DISP_E_TYPEMISMATCH as a source.

#include "vellum/platform_api/variant_types.h"

// Flags of VariantChangeType.
// An object converts as itself only: its default member is not read.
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
// converts to VT_NULL, and every one but VT_NULL and VT_ERROR to VT_EMPTY.
// Numbers: integers in range, reals, dates, currencies and decimals rounded
// to the nearest integer, ties to even; out of range is DISP_E_OVERFLOW, but
// an integer of the same width and the other signedness is taken bit for
// bit (VT_I4 -1 is VT_UI4 0xFFFFFFFF). A boolean is its 16-bit integer, as it
// is (true -1, false 0, and any other value kept); any nonzero number is
// true. Currency (VT_CY) is the exact value rounded to four decimals, ties to
// even (a double's exact binary value too); a decimal (VT_DECIMAL) keeps a
// double's 15 significant digits and a single's 7, and a text's up to 29,
// rounded ties to even, and a scale beyond 28 is E_INVALIDARG; a date
// (VT_DATE) from a number must lie from 1 January 100 to 31 December 9999.
// Texts use the invariant locale: numbers read with optional spaces, a sign
// before (spaces may follow it) or after them or parentheses for a
// negative, "," anywhere in the whole part, a "." fraction and an exponent,
// or "&H" hexadecimal and "&O" octal (their bits in an integer's width:
// "&HFFFF" is VT_I2 -1); written with up to 15 (R8) or 7 (R4) significant
// digits, in exponent form ("1E+20", "1E-05") when the decimal exponent is
// below -4 or reaches that count, currencies and decimals exactly without
// trailing zeros; dates as in value_conversions.h ("12/31/1999 23:59:59",
// a date beyond the calendar is E_INVALIDARG). "True" and "False" (any case)
// read as booleans. A text is read up to its first NUL. VT_EMPTY reads as 0,
// false and ""; VT_NULL and VT_ERROR convert only to their own kind and as
// above to VT_EMPTY and VT_NULL. An object converts to the other kind through
// QueryInterface; to any other type a VT_DISPATCH converts as the value of
// its default member (a DISPID_VALUE property get) does, unless the flags
// hold VARIANT_NOVALUEPROP, and a null one is DISP_E_BADVARTYPE; an object
// without a value converts to nothing. Anything else is DISP_E_TYPEMISMATCH.
STDAPI VariantChangeType(VARIANTARG* destination, const VARIANTARG* source, USHORT flags, VARTYPE type);
// VariantChangeType; the locale is not used, texts are always invariant.
STDAPI VariantChangeTypeEx(VARIANTARG* destination, const VARIANTARG* source, LCID locale, USHORT flags, VARTYPE type);
