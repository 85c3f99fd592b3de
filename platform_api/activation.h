#pragma once

// Making objects of registered classes. Only in-process servers exist: the
// class's HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 default value
// names its shared library, which is loaded and asked, through its
// exported DllGetClassObject, for the class object.

#include "vellum/platform_api/unknown.h"

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
inline constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
inline constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

struct COSERVERINFO;

// The entry points a server's shared library exports.
using LPFNGETCLASSOBJECT = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, LPVOID*);
using LPFNCANUNLOADNOW = HRESULT(STDAPICALLTYPE*)();

// The class object of clsid as interface riid. CO_E_NOTINITIALIZED outside
// an apartment; REGDB_E_CLASSNOTREG for a class with no in-process server
// registered (or a context without CLSCTX_INPROC_SERVER); CO_E_DLLNOTFOUND
// when its library does not load, CO_E_ERRORINDLL when it has no
// DllGetClassObject; otherwise what DllGetClassObject answers.
STDAPI CoGetClassObject(REFCLSID clsid, DWORD context, COSERVERINFO* server, REFIID riid, LPVOID* object);
// A new object of clsid as interface riid, through its class object's
// CreateInstance; the failures of CoGetClassObject and CreateInstance.
STDAPI CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, LPVOID* object);
// The class of a program identifier, from HKEY_CLASSES_ROOT\{progid}\CLSID;
// CO_E_CLASSSTRING when it is not registered.
STDAPI CLSIDFromProgID(LPCOLESTR progid, LPCLSID clsid);
