#pragma once

// IDispatchEx: the dynamic dispatch that script engines' objects offer
// beside IDispatch, with name lookups that can ignore case.

#include "vellum/platform_api/dispatch.h"

struct IServiceProvider;

inline constexpr IID IID_IDispatchEx{0xA6EF9860, 0xC720, 0x11D0, {0x93, 0x37, 0x00, 0xA0, 0xC9, 0x0D, 0xCA, 0xA9}};

// GetDispID's flags: how the name is matched.
inline constexpr DWORD fdexNameCaseSensitive = 0x1;
inline constexpr DWORD fdexNameCaseInsensitive = 0x8;

struct IDispatchEx : IDispatch {
    STDMETHOD(GetDispID)(BSTR name, DWORD flags, DISPID* id) = 0;
    STDMETHOD(InvokeEx)
    (DISPID id, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
        IServiceProvider* caller) = 0;
    STDMETHOD(DeleteMemberByName)(BSTR name, DWORD flags) = 0;
    STDMETHOD(DeleteMemberByDispID)(DISPID id) = 0;
    STDMETHOD(GetMemberProperties)(DISPID id, DWORD fetch, DWORD* properties) = 0;
    STDMETHOD(GetMemberName)(DISPID id, BSTR* name) = 0;
    STDMETHOD(GetNextDispID)(DWORD flags, DISPID id, DISPID* next) = 0;
    STDMETHOD(GetNameSpaceParent)(IUnknown** parent) = 0;

protected:
    ~IDispatchEx() = default;
};
