#pragma once

// Loading, finding and registering type libraries.
//
// A Windows server keeps its type library as resource TYPELIB 1 of its DLL.
// Shared libraries have no resources, so here a server library that has a
// type library exports DllGetTypeLib (declared below), and loading the type
// library "of" a file means loading that library and calling it.
//
// Registration keeps the platform's layout under HKEY_CLASSES_ROOT:
//   TypeLib\{libid}\{major}.{minor}            default: the library's name
//   TypeLib\{libid}\{major}.{minor}\FLAGS      default: wLibFlags in decimal
//   TypeLib\{libid}\{major}.{minor}\HELPDIR    default: the help folder
//   TypeLib\{libid}\{major}.{minor}\{lcid}\win64 (or win32, ...)  default: the file
//   Interface\{iid}                            default: the interface's name
//   Interface\{iid}\ProxyStubClsid32 and \ProxyStubClsid   default: {00020424-0000-0000-C000-000000000046}
//   Interface\{iid}\TypeLib                    default: {libid}; Version: "{major}.{minor}"
// with versions and locale in lower-case hexadecimal, as on the platform.

#include "vellum/platform_api/type_info.h"

// Exported by a server library that has a type library: a new reference to
// it, for the caller to release.
STDAPI DllGetTypeLib(ITypeLib** type_lib);

// The type library of the server library file, through its DllGetTypeLib,
// or for "stdole2.tlb" the platform's standard library;
// TYPE_E_CANTLOADLIBRARY when the file does not load or has none. Unlike
// the platform's, it registers nothing: registration is RegisterTypeLib's.
STDAPI LoadTypeLib(LPCOLESTR file, ITypeLib** type_lib);
// The file registered for libid with this major version and the highest
// minor version not below minor, for locale, its primary language or
// locale 0, on win64 or else win32; for the standard library, unless
// registered elsewhere, "stdole2.tlb". TYPE_E_LIBNOTREGISTERED when none is.
STDAPI QueryPathOfRegTypeLib(REFGUID libid, USHORT major, USHORT minor, LCID locale, BSTR* path);
// LoadTypeLib of the file QueryPathOfRegTypeLib finds.
STDAPI LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, LCID locale, ITypeLib** type_lib);
// Registers type_lib as held by full_path (help folder: help_dir, or the
// file's folder when null), and its dispatch and dual or automation
// interfaces. TYPE_E_REGISTRYACCESS when the registry cannot be written.
STDAPI RegisterTypeLib(ITypeLib* type_lib, LPCOLESTR full_path, LPCOLESTR help_dir);
// Removes that version's registration, for all its locales and platforms,
// and the interfaces registered with it; TYPE_E_LIBNOTREGISTERED when that
// version is not registered.
STDAPI UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID locale, SYSKIND platform);
