#pragma once

// Automation error information: what a failed call leaves for its caller
// (number aside: source, description, help), kept per thread.

#include "vellum/platform_api/unknown.h"

inline constexpr IID IID_IErrorInfo{0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
inline constexpr IID IID_ICreateErrorInfo{0x22F03340, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
inline constexpr IID IID_ISupportErrorInfo{0xDF0B3D60, 0x548F, 0x101B,
    {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

struct IErrorInfo : IUnknown {
    STDMETHOD(GetGUID)(GUID* guid) = 0;
    STDMETHOD(GetSource)(BSTR* source) = 0;
    STDMETHOD(GetDescription)(BSTR* description) = 0;
    STDMETHOD(GetHelpFile)(BSTR* help_file) = 0;
    STDMETHOD(GetHelpContext)(DWORD* help_context) = 0;

protected:
    ~IErrorInfo() = default;
};

struct ICreateErrorInfo : IUnknown {
    STDMETHOD(SetGUID)(REFGUID guid) = 0;
    STDMETHOD(SetSource)(LPOLESTR source) = 0;
    STDMETHOD(SetDescription)(LPOLESTR description) = 0;
    STDMETHOD(SetHelpFile)(LPOLESTR help_file) = 0;
    STDMETHOD(SetHelpContext)(DWORD help_context) = 0;

protected:
    ~ICreateErrorInfo() = default;
};

// An object answers S_OK for the interfaces whose failures come with error
// information, S_FALSE for others.
struct ISupportErrorInfo : IUnknown {
    STDMETHOD(InterfaceSupportsErrorInfo)(REFIID riid) = 0;

protected:
    ~ISupportErrorInfo() = default;
};

// Makes an empty error object; QueryInterface it for IErrorInfo to set it.
STDAPI CreateErrorInfo(ICreateErrorInfo** error);
// Makes error (AddRef'd; null clears) the calling thread's current error
// information, releasing the one before.
STDAPI SetErrorInfo(ULONG reserved, IErrorInfo* error);
// Hands the calling thread's error information to the caller, who releases
// it, and clears it: S_OK, or S_FALSE with null when there is none.
STDAPI GetErrorInfo(ULONG reserved, IErrorInfo** error);
