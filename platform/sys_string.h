#pragma once

// BSTR allocation. A null BSTR is a valid empty string for every reader.

#include "platform/base_types.h"

// A copy of the NUL-terminated text; null for null text or no memory.
STDAPI_(BSTR) SysAllocString(const OLECHAR* text);
// length characters copied from text (zeros when text is null), then a NUL;
// the text may hold NULs of its own. Null when out of memory.
STDAPI_(BSTR) SysAllocStringLen(const OLECHAR* text, UINT length);
// length bytes copied from bytes (zeros when null), then two NUL bytes.
STDAPI_(BSTR) SysAllocStringByteLen(LPCSTR bytes, UINT length);
// Frees what the functions above made; null is ignored.
STDAPI_(void) SysFreeString(BSTR text);
// The length in characters (byte length / 2), 0 for null.
STDAPI_(UINT) SysStringLen(BSTR text);
// The length in bytes without the terminating NUL, 0 for null.
STDAPI_(UINT) SysStringByteLen(BSTR text);
