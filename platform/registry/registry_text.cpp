/*
 * Reads, writes and prunes registry keys by path through the public registry calls, with each
 * opened key held by an OpenKey so that every return closes it. Failures split in two: what the
 * readers get from a call passes through checked, which throws RegistryFailure when the registry's
 * file is at fault, and any other failure reads as a missing key or value. set_registry_text
 * throws nothing of the kind and returns its status, so its callers must look at it;
 * registry_result then turns such a status into an HRESULT.
 */
#include "vellum/platform/registry/registry_text.h"

namespace vellum::platform {

namespace {

// An open key, closed when it goes.
class OpenKey {
public:
    OpenKey() = default;
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    ~OpenKey()
    {
        if (key_ != nullptr) {
            RegCloseKey(key_);
        }
    }
    HKEY get() const { return key_; }
    PHKEY put() { return &key_; }

private:
    HKEY key_ = nullptr;
};

// A missing key or value is not among these, so it never throws and readers can report it as none.
bool is_file_failure(LSTATUS status)
{
    return status == ERROR_REGISTRY_CORRUPT || status == ERROR_REGISTRY_IO_FAILED || status == ERROR_ACCESS_DENIED ||
           status == ERROR_TIMEOUT;
}

// The status of a registry call, thrown when the file failed.
LSTATUS checked(LSTATUS status)
{
    if (is_file_failure(status)) {
        throw RegistryFailure{status};
    }
    return status;
}

} // namespace

HRESULT registry_result(LSTATUS status, HRESULT otherwise)
{
    return is_file_failure(status) ? HRESULT_FROM_WIN32(status) : otherwise;
}

std::u16string guid_text(REFGUID guid)
{
    // The braced form has 38 characters, and the NUL makes 39.
    OLECHAR text[39];
    StringFromGUID2(guid, text, 39);
    return text;
}

std::optional<std::u16string> registry_text(HKEY root, const std::u16string& path, LPCWSTR name)
{
    OpenKey key;
    if (checked(RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.put())) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    DWORD size = 0;
    if (checked(RegQueryValueExW(key.get(), name, nullptr, nullptr, nullptr, &size)) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // size is in bytes and counts the NUL that set_registry_text stores: "abc" takes 8 bytes, so
    // four units are made here and the resize below cuts them to three.
    std::u16string text(size / sizeof(WCHAR), u'\0');
    if (checked(RegQueryValueExW(key.get(), name, nullptr, nullptr, reinterpret_cast<LPBYTE>(text.data()), &size)) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    text.resize(size / sizeof(WCHAR) - 1);
    return text;
}

LSTATUS set_registry_text(HKEY root, const std::u16string& path, LPCWSTR name, const std::u16string& text)
{
    OpenKey key;
    const LSTATUS created = RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
        key.put(), nullptr);
    if (created != ERROR_SUCCESS) {
        return created;
    }
    // The length passed is in bytes and includes the NUL, which registry_text counts on when it
    // drops the last unit.
    return RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
        static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}

std::vector<std::u16string> registry_subkeys(HKEY root, const std::u16string& path)
{
    std::vector<std::u16string> names;
    OpenKey key;
    if (checked(RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.put())) != ERROR_SUCCESS) {
        return names;
    }
    // Key names are at most 255 characters.
    WCHAR name[256];
    DWORD size = 256;
    // The number of names gathered so far is also the index of the next subkey, so this must not
    // add or drop names out of step with the calls.
    while (checked(RegEnumKeyExW(key.get(), static_cast<DWORD>(names.size()), name, &size, nullptr, nullptr, nullptr,
               nullptr)) == ERROR_SUCCESS) {
        names.emplace_back(name, size);
        // The call replaced size with the length of the name it gave, so the room in the buffer,
        // NUL included, must be stated anew.
        size = 256;
    }
    return names;
}

LSTATUS delete_empty_key(HKEY root, const std::u16string& path)
{
    DWORD subkeys = 0;
    DWORD values = 0;
    {
        // The block closes the key before the deletion below; only the two counts outlive it.
        OpenKey key;
        const LSTATUS opened = checked(RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.put()));
        if (opened != ERROR_SUCCESS) {
            return ERROR_SUCCESS;
        }
        const LSTATUS status = RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
            &values, nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS) {
            return status;
        }
    }
    // A key that still holds something is kept and reported as success. One that disappeared since
    // it was counted gives ERROR_FILE_NOT_FOUND, which is also what the caller wanted.
    const LSTATUS deleted = subkeys == 0 && values == 0 ? RegDeleteTreeW(root, path.c_str()) : ERROR_SUCCESS;
    return deleted == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : deleted;
}

} // namespace vellum::platform
