#pragma once

// What DllRegisterServer writes and DllUnregisterServer removes, under
// HKEY_CLASSES_ROOT:
//   CLSID\{vl_Picture}                          default: "vl_Picture"
//     InprocServer32                           default: this library's path; ThreadingModel: "Apartment"
//     ProgID                                   default: "VellumServer.vl_Picture.1"
//     VersionIndependentProgID                 default: "VellumServer.vl_Picture"
//     TypeLib                                  default: {libid}
//   VellumServer.vl_Picture\CLSID, \CurVer     and VellumServer.vl_Picture.1\CLSID
// and the type library with its interfaces (RegisterTypeLib's keys). The
// shape classes get no entries: they cannot be created.

#include "vellum/com/system.h"

namespace vellum::server {

// The registry's own failure (as an HRESULT) when the class keys cannot
// be written; the failure of loading or registering the type library;
// E_UNEXPECTED when the library cannot find its own file.
HRESULT register_server();
// Removes everything register_server writes, and the CLSID key when that
// leaves it empty; what is already gone counts as removed. The registry's own failure, or UnRegisterTypeLib's.
HRESULT unregister_server();

} // namespace vellum::server
