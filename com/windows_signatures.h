#pragma once

// Windows documents the source of VariantCopy and VariantChangeType as
// const; some of its headers (mingw-w64's) declare it without. These
// overloads give the documented form, so the same code builds either way.

#include <oleauto.h>

inline HRESULT VariantCopy(VARIANTARG* destination, const VARIANTARG* source)
{
    return VariantCopy(destination, const_cast<VARIANTARG*>(source));
}

inline HRESULT VariantChangeType(VARIANTARG* destination, const VARIANTARG* source, USHORT flags, VARTYPE type)
{
    return VariantChangeType(destination, const_cast<VARIANTARG*>(source), flags, type);
}
