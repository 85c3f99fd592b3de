/*
 * Registers the library as an in-process COM server and takes the registration away again.
 * Registering handles the type library first and then writes the values that class_values lists
 * for each creatable class; unregistering removes the class keys first and the type library last.
 * Both stop at the first failure and leave the steps already done in place, and both can be run
 * again.
 */
#include "vellum/server/registration.h"

#include <string>
#include <vector>

#include "vellum/com/com_ptr.h"
#include "vellum/com/ole_text.h"
#include "vellum/server/guids.h"
#include "vellum/server/library_description.h"
#include "vellum/server/module_path.h"

namespace vellum::server {

namespace {

// One string value under HKEY_CLASSES_ROOT. A null name means the key's default value.
struct RegistryValue {
    std::u16string key;
    const char16_t* name;
    std::u16string text;
};

std::u16string guid_text(REFGUID guid)
{
    // The braced form has 32 hex digits, 4 hyphens and 2 braces, so 38 characters and the
    // terminator.
    OLECHAR text[39];
    StringFromGUID2(guid, text, 39);
    return com::text_of(text);
}

std::u16string class_key(const LibraryClass& entry) { return u"CLSID\\" + guid_text(entry.clsid); }
std::u16string progid(const LibraryClass& entry)
{
    return std::u16string(library_name) + u"." + std::u16string(entry.name);
}
std::u16string versioned_progid(const LibraryClass& entry) { return progid(entry) + u".1"; }

// All values for one class. They lie under three roots: the class key and the two ProgID keys.
// unregister_server deletes just those roots, so a value placed under another one needs its own
// removal there.
std::vector<RegistryValue> class_values(const LibraryClass& entry, const std::u16string& path)
{
    const std::u16string key = class_key(entry);
    const std::u16string clsid = guid_text(entry.clsid);
    const std::u16string name(entry.name);
    return {
        {key, nullptr, name},
        {key + u"\\InprocServer32", nullptr, path},
        {key + u"\\InprocServer32", u"ThreadingModel", u"Apartment"},
        {key + u"\\ProgID", nullptr, versioned_progid(entry)},
        {key + u"\\VersionIndependentProgID", nullptr, progid(entry)},
        {key + u"\\TypeLib", nullptr, guid_text(LIBID_VellumServer)},
        {progid(entry), nullptr, name},
        {progid(entry) + u"\\CLSID", nullptr, clsid},
        {progid(entry) + u"\\CurVer", nullptr, versioned_progid(entry)},
        {versioned_progid(entry), nullptr, name},
        {versioned_progid(entry) + u"\\CLSID", nullptr, clsid},
    };
}

// RegCreateKeyExW opens a key that exists and creates missing parents, so the values can be
// written in any order and registering again overwrites them.
LSTATUS set_value(const RegistryValue& value)
{
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CLASSES_ROOT, com::ole_text(value.key.c_str()), 0, nullptr,
        REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        // The size is in bytes and must include the terminator: "Apartment" has 9 characters, so
        // (9 + 1) * 2 = 20.
        status =
            RegSetValueExW(key, com::ole_text(value.name), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.text.c_str()),
                static_cast<DWORD>((value.text.size() + 1) * sizeof(WCHAR)));
        RegCloseKey(key);
    }
    return status;
}

// Deletes the key with everything below it. A key that is already gone counts as success, which
// lets unregistering be repeated.
LSTATUS delete_key(const std::u16string& key)
{
    const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, com::ole_text(key.c_str()));
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

// Deletes HKEY_CLASSES_ROOT\key when it has neither subkeys nor values
// left, as unregistering leaves no empty keys.
LSTATUS delete_if_empty(const std::u16string& key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, com::ole_text(key.c_str()), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return ERROR_SUCCESS;
    }
    DWORD subkeys = 0;
    DWORD values = 0;
    const LSTATUS status = RegQueryInfoKeyW(opened, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
        nullptr, nullptr, nullptr, nullptr);
    // Closed before the status is looked at, so the handle is released on each path and is not
    // open during the deletion.
    RegCloseKey(opened);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    return subkeys == 0 && values == 0 ? delete_key(key) : ERROR_SUCCESS;
}

} // namespace

HRESULT register_server()
{
    const std::u16string path = module_path();
    if (path.empty()) {
        return E_UNEXPECTED;
    }
    com::ComPtr<ITypeLib> library;
    // The type library is read from this module's own file, so it must be embedded there as a
    // resource.
    HRESULT result = LoadTypeLib(com::ole_text(path.c_str()), library.put());
    if (SUCCEEDED(result)) {
        result = RegisterTypeLib(library.get(), const_cast<LPOLESTR>(com::ole_text(path.c_str())), nullptr);
    }
    if (FAILED(result)) {
        return result;
    }
    // Runs only once the type library is registered, since the class entries refer to it by its
    // identifier.
    for (const LibraryClass& entry : library_classes) {
        if (!entry.creatable) {
            continue;
        }
        for (const RegistryValue& value : class_values(entry, path)) {
            if (const LSTATUS status = set_value(value); status != ERROR_SUCCESS) {
                return HRESULT_FROM_WIN32(status);
            }
        }
    }
    return S_OK;
}

HRESULT unregister_server()
{
    for (const LibraryClass& entry : library_classes) {
        if (!entry.creatable) {
            continue;
        }
        for (const std::u16string& key : {class_key(entry), progid(entry), versioned_progid(entry)}) {
            if (const LSTATUS status = delete_key(key); status != ERROR_SUCCESS) {
                return HRESULT_FROM_WIN32(status);
            }
        }
    }
    // Other servers' classes share this key, so it goes only when nothing is left in it.
    if (const LSTATUS status = delete_if_empty(u"CLSID"); status != ERROR_SUCCESS) {
        return HRESULT_FROM_WIN32(status);
    }
    // Version, locale and system kind must match the registered library, or it is not found and
    // the call reports TYPE_E_LIBNOTREGISTERED, which counts as done.
    const HRESULT removed = UnRegisterTypeLib(LIBID_VellumServer, library_major_version, library_minor_version,
        library_locale, library_system);
    return removed == TYPE_E_LIBNOTREGISTERED ? S_OK : removed;
}

} // namespace vellum::server
