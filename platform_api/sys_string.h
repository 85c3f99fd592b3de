#pragma once

// BSTR allocation. A null BSTR is a valid empty string for every reader.

#include "vellum/platform_api/base_types.h"

// A copy of the NUL-terminated text; null for null text or no memory.
STDAPI_(BSTR) SysAllocString(const OLECHAR* text);
// length characters copied from text (zeros when text is null), then a NUL;
// the text may hold NULs of its own. Null when out of memory.
STDAPI_(BSTR) SysAllocStringLen(const OLECHAR* text, UINT length);
// length bytes copied from bytes (zeros when null), then two NUL bytes.
STDAPI_(BSTR) SysAllocStringByteLen(LPCSTR bytes, UINT length);
// *text becomes a copy of the NUL-terminated source (null for a null
// source), the old text freed; the source may be the old text itself.
// FALSE, with *text unchanged, when text is null or memory runs out.
STDAPI_(INT) SysReAllocString(BSTR* text, const OLECHAR* source);
// *text becomes length characters of source, the old text freed; a null
// source keeps the old text's characters as far as they reach (zeros
// beyond). The source may lie inside the old text. FALSE, with *text
// unchanged, when text is null or memory runs out.
STDAPI_(INT) SysReAllocStringLen(BSTR* text, const OLECHAR* source, UINT length);
// Frees what the functions above made; null is ignored.
STDAPI_(void) SysFreeString(BSTR text);
// The length in characters (byte length / 2), 0 for null.
STDAPI_(UINT) SysStringLen(BSTR text);
// The length in bytes without the terminating NUL, 0 for null.
STDAPI_(UINT) SysStringByteLen(BSTR text);
