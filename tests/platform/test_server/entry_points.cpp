// The test server's exported entry points, its class object and its
// registration.

#include <dlfcn.h>

#include <atomic>
#include <new>
#include <string>

#include "tests/platform/test_server/greeter.h"
#include "tests/platform/test_server/greeter_type_library.h"
#include "vellum/com/implements.h"
#include "vellum/com/live_objects.h"
#include "vellum/conversions/text.h"
#include "vellum/platform_api/com.h"

namespace {

// The balance of LockServer calls, which DllCanUnloadNow reads. It is atomic because the two may
// run on different threads.
std::atomic<int> server_locks{0};

class GreeterFactory final : public vellum::com::ClassObject<GreeterFactory> {
public:
    // The temporary from make holds the new object until QueryInterface has returned. On success
    // the caller has its own reference; if riid is not supported, the object goes away with the
    // temporary.
    STDMETHOD(CreateInstance)(IUnknown* outer, REFIID riid, void** object) noexcept override
    {
        *object = nullptr;
        if (outer != nullptr) {
            return CLASS_E_NOAGGREGATION;
        }
        // The method is noexcept, so a bad_alloc that got out would end the process instead of
        // reaching the caller as a status.
        try {
            return vellum::com::make<Greeter>()->QueryInterface(riid, object);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    STDMETHOD(LockServer)(BOOL lock) noexcept override
    {
        server_locks += lock ? 1 : -1;
        return S_OK;
    }
};

std::u16string guid_text(REFGUID guid)
{
    // The text form has 32 hex digits, 4 hyphens and 2 braces, which makes 38 characters, plus the
    // terminator.
    OLECHAR text[39];
    StringFromGUID2(guid, text, 39);
    return text;
}

// Asks the dynamic linker which loaded library contains this function's own address, so
// registration records the library that is actually running.
std::u16string own_path()
{
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&own_path), &info);
    return vellum::utf16_from_utf8(info.dli_fname);
}

// Creates the key below HKEY_CLASSES_ROOT if it is missing and writes one string value; a null
// name means the key's default value.
LSTATUS set_text(const std::u16string& path, LPCWSTR name, const std::u16string& text)
{
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        // The size counts bytes with the terminator: "Apartment" gives (9 + 1) * 2 = 20.
        status = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
            static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
        RegCloseKey(key);
    }
    return status;
}

} // namespace

// Each call makes a new factory, which does no harm to locking because the lock count is global
// and not kept in the factory.
STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* object)
{
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (clsid != CLSID_Greeter) {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    try {
        return vellum::com::make<GreeterFactory>()->QueryInterface(riid, object);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// Both counts must be zero: a client may hold a lock without any object, or an object without a
// lock.
STDAPI DllCanUnloadNow() { return vellum::com::module_live_object_count() == 0 && server_locks == 0 ? S_OK : S_FALSE; }

STDAPI DllGetTypeLib(ITypeLib** type_lib)
{
    try {
        return vellum::com::make<GreeterTypeLibrary>().copy_to(type_lib);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// Writes the class and ProgID keys first and the type library last. The two failure codes tell the
// caller which part did not succeed.
STDAPI DllRegisterServer()
{
    const std::u16string path = own_path();
    const std::u16string clsid = guid_text(CLSID_Greeter);
    const std::u16string key = u"CLSID\\" + clsid;
    const std::u16string progid = greeter_progid;
    const std::u16string versioned = greeter_versioned_progid;
    struct Entry {
        std::u16string key;
        LPCWSTR name;
        std::u16string text;
    };
    // The links run both ways: from the CLSID to its ProgIDs, and from each ProgID back to the
    // CLSID. CurVer leads from the version-independent name to the versioned one.
    const Entry entries[] = {
        {key, nullptr, u"Greeter"},
        {key + u"\\InprocServer32", nullptr, path},
        {key + u"\\InprocServer32", u"ThreadingModel", u"Apartment"},
        {key + u"\\ProgID", nullptr, versioned},
        {key + u"\\VersionIndependentProgID", nullptr, progid},
        {key + u"\\TypeLib", nullptr, guid_text(LIBID_GreeterLibrary)},
        {progid + u"\\CLSID", nullptr, clsid},
        {progid + u"\\CurVer", nullptr, versioned},
        {versioned + u"\\CLSID", nullptr, clsid},
    };
    for (const Entry& entry : entries) {
        if (set_text(entry.key, entry.name, entry.text) != ERROR_SUCCESS) {
            return SELFREG_E_CLASS;
        }
    }
    vellum::com::ComPtr<ITypeLib> library;
    // The type library is loaded from this library's own path, the same path that InprocServer32
    // names.
    if (FAILED(LoadTypeLib(path.c_str(), library.put())) ||
        FAILED(RegisterTypeLib(library.get(), path.c_str(), nullptr))) {
        return SELFREG_E_TYPELIB;
    }
    return S_OK;
}

STDAPI DllUnregisterServer()
{
    // These are the roots of all the keys that DllRegisterServer writes through set_text; a key
    // added there under another root must be listed here too.
    const std::u16string keys[] = {u"CLSID\\" + guid_text(CLSID_Greeter), greeter_progid, greeter_versioned_progid};
    for (const auto& key : keys) {
        // The status is not looked at, so a key that is already gone does not stop the rest. The
        // answer depends on the type library alone.
        RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
    }
    return SUCCEEDED(UnRegisterTypeLib(LIBID_GreeterLibrary, 1, 0, LOCALE_NEUTRAL, SYS_WIN64)) ? S_OK
                                                                                               : SELFREG_E_TYPELIB;
}
