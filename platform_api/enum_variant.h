#pragma once

// Enumerating a collection's items: IEnumVARIANT, what a collection's
// _NewEnum gives (for each ... in a script), in the platform's slot order.

#include "vellum/platform_api/unknown.h"
#include "vellum/platform_api/variant_types.h"

inline constexpr IID IID_IEnumVARIANT{0x00020404, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IEnumVARIANT : IUnknown {
    // The next count items into items (each overwritten, not cleared
    // first); fetched, when not null, gets how many came. S_FALSE when
    // fewer than count were left.
    STDMETHOD(Next)(ULONG count, VARIANT* items, ULONG* fetched) = 0;
    // Passes over count items; S_FALSE when fewer were left.
    STDMETHOD(Skip)(ULONG count) = 0;
    // Back to the first item.
    STDMETHOD(Reset)() = 0;
    // A new enumerator at the same place over the same items.
    STDMETHOD(Clone)(IEnumVARIANT** copy) = 0;

protected:
    ~IEnumVARIANT() = default;
};
