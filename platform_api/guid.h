#pragma once

// Globally unique identifiers and their registry text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".

#include "vellum/platform_api/base_types.h"

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16);

using IID = GUID;
using CLSID = GUID;
using LPCLSID = CLSID*;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

constexpr bool IsEqualGUID(REFGUID a, REFGUID b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) {
        return false;
    }
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i]) {
            return false;
        }
    }
    return true;
}
constexpr bool IsEqualIID(REFIID a, REFIID b) { return IsEqualGUID(a, b); }
constexpr bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return IsEqualGUID(a, b); }
constexpr bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }

inline constexpr GUID GUID_NULL{};
inline constexpr IID IID_NULL{};
inline constexpr CLSID CLSID_NULL{};

// Writes the braced text form and its NUL into text; returns the characters
// written with the NUL (39), or 0 when max_chars is too small.
STDAPI_(int) StringFromGUID2(REFGUID guid, LPOLESTR text, int max_chars);
// Reads the braced text form, hex digits in either case; CO_E_CLASSSTRING
// for any other text (program identifiers are CLSIDFromProgID's).
STDAPI CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
// The same for interface identifiers; E_INVALIDARG for malformed text.
STDAPI IIDFromString(LPCOLESTR text, IID* iid);
