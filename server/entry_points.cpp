// The server library's exported entry points. Each hands its arguments to
// the server's parts and returns their answer; the DLL entry point of a
// Windows build is the platform's.

#include "vellum/com/system.h"
#include "vellum/server/class_factory.h"
#include "vellum/server/error_result.h"
#include "vellum/server/module_state.h"
#include "vellum/server/registration.h"
#include "vellum/server/type_library.h"
#include "vellum/server/version.h"

using namespace vellum::server;

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* object) { return get_class_object(clsid, riid, object); }

STDAPI DllCanUnloadNow() { return module_can_unload() ? S_OK : S_FALSE; }

STDAPI DllRegisterServer()
{
    return to_hresult([] { return register_server(); });
}

STDAPI DllUnregisterServer()
{
    return to_hresult([] { return unregister_server(); });
}

#ifndef _WIN32
// Windows takes the type library and the version block from the DLL's
// resources instead (VellumServer.rc).
STDAPI DllGetTypeLib(ITypeLib** type_lib)
{
    if (type_lib == nullptr) {
        return E_POINTER;
    }
    *type_lib = nullptr;
    return to_hresult([&] { return vellum::com::make<TypeLibrary>().copy_to(type_lib); });
}

STDAPI_(LPCOLESTR) DllGetVersionValue(LPCOLESTR name)
{
    if (name == nullptr) {
        return nullptr;
    }
    for (const VersionValue& value : version_strings) {
        if (value.name == name) {
            return value.text.data();
        }
    }
    return nullptr;
}
#endif
