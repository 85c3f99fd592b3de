#include "platform_api/registry.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>

#include "platform/out_of_memory.h"
#include "platform/registry/registry_file.h"
#include "platform/registry/registry_key.h"
#include "platform/registry/registry_lock.h"

using vellum::platform::RegistryKey;
using vellum::platform::RegistryPath;

// An open key: the names from the top of the tree down to it.
struct HKEY__ {
    RegistryPath path;
};

namespace {

std::mutex registry_mutex;
// Every handle RegCreateKeyEx and RegOpenKeyEx gave out and RegCloseKey did not take back.
std::set<HKEY> open_keys;

struct Root {
    HKEY handle;
    std::u16string_view name;
};
const Root roots[] = {
    {HKEY_CLASSES_ROOT, u"HKEY_CLASSES_ROOT"},
    {HKEY_CURRENT_USER, u"HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, u"HKEY_LOCAL_MACHINE"},
};

bool is_root(HKEY key)
{
    for (const Root& root : roots) {
        if (key == root.handle) {
            return true;
        }
    }
    return false;
}

// The path of an open or predefined key; false for anything else.
bool path_of(HKEY key, RegistryPath& path)
{
    for (const Root& root : roots) {
        if (key == root.handle) {
            path = {std::u16string(root.name)};
            return true;
        }
    }
    if (open_keys.count(key) == 0) {
        return false;
    }
    path = key->path;
    return true;
}

// Appends the backslash-separated names of subkey to path, skipping empty
// ones; false when the path that makes is not one the registry can hold.
bool append_subkey(LPCWSTR subkey, RegistryPath& path)
{
    if (subkey != nullptr) {
        std::u16string name;
        for (const char16_t* c = subkey;; ++c) {
            if (*c != u'\\' && *c != u'\0') {
                name += *c;
                // Stops at the first name over the limit rather than copying a huge one.
                if (name.size() > vellum::platform::max_key_name_length) {
                    return false;
                }
                continue;
            }
            if (!name.empty()) {
                path.push_back(std::move(name));
                name.clear();
                if (path.size() - 1 > vellum::platform::max_key_depth) {
                    return false;
                }
            }
            if (*c == u'\0') {
                break;
            }
        }
    }
    return vellum::platform::is_valid_key_path(path);
}

std::u16string_view name_of(LPCWSTR name) { return name == nullptr ? u"" : name; }

// Where a call works: the tree as the file holds it, the key the handle
// names (null when it was deleted), the path of handle\subkey, and whether
// the subkey named a key below the handle's.
struct Place {
    RegistryKey& top;
    RegistryKey* key;
    const RegistryPath& path;
    bool below;
};

enum class Access { read, change };

// Runs change on the registry and writes the file back when change says it
// changed something. A call that may change it holds the registry's lock
// from before it reads the file until the new one is in place, so that the
// changes of other processes are neither lost nor undone; a reader needs no
// lock, as the file is only ever replaced whole.
template <class Change>
LSTATUS with_registry(Access access, HKEY key, LPCWSTR subkey, Change change)
{
    return vellum::platform::unless_out_of_memory(ERROR_NOT_ENOUGH_MEMORY, [&] {
        std::lock_guard lock(registry_mutex);
        RegistryPath base;
        if (!path_of(key, base)) {
            return ERROR_INVALID_HANDLE;
        }
        RegistryPath path = base;
        if (!append_subkey(subkey, path)) {
            return ERROR_INVALID_PARAMETER;
        }
        const auto file = vellum::platform::registry_file_path();
        if (!file) {
            return ERROR_PATH_NOT_FOUND;
        }
        std::optional<vellum::platform::RegistryLock> file_lock;
        if (access == Access::change) {
            file_lock.emplace(*file);
            if (file_lock->status() != ERROR_SUCCESS) {
                return file_lock->status();
            }
        }
        RegistryKey top;
        LSTATUS status = vellum::platform::read_registry(*file, top);
        if (status != ERROR_SUCCESS) {
            return status;
        }
        bool changed = false;
        for (const Root& root : roots) {
            top.create({std::u16string(root.name)}, changed);
        }
        changed = false;
        status = change(Place{top, top.find(base), path, path.size() > base.size()}, changed);
        if (status == ERROR_SUCCESS && changed) {
            status = vellum::platform::write_registry(*file, top);
        }
        return status;
    });
}

// Runs use on the existing key at handle\subkey.
template <class Use>
LSTATUS with_key(Access access, HKEY key, LPCWSTR subkey, Use use)
{
    return with_registry(access, key, subkey, [&](const Place& place, bool& changed) {
        if (place.key == nullptr) {
            return ERROR_KEY_DELETED;
        }
        RegistryKey* found = place.top.find(place.path);
        return found == nullptr ? ERROR_FILE_NOT_FOUND : use(*found, place, changed);
    });
}

HKEY opened(const RegistryPath& path)
{
    const HKEY handle = new HKEY__{path};
    open_keys.insert(handle);
    return handle;
}

} // namespace

STDAPI_(LSTATUS)
RegCreateKeyExW(HKEY key, LPCWSTR subkey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY result,
    LPDWORD disposition)
{
    if (subkey == nullptr || result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    return with_registry(Access::change, key, subkey, [&](const Place& place, bool& changed) {
        if (place.key == nullptr) {
            return ERROR_KEY_DELETED;
        }
        place.top.create(place.path, changed);
        if (disposition != nullptr) {
            *disposition = changed ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        }
        *result = opened(place.path);
        return ERROR_SUCCESS;
    });
}

STDAPI_(LSTATUS) RegOpenKeyExW(HKEY key, LPCWSTR subkey, DWORD, REGSAM, PHKEY result)
{
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    return with_key(Access::read, key, subkey, [&](RegistryKey&, const Place& place, bool&) {
        *result = opened(place.path);
        return ERROR_SUCCESS;
    });
}

STDAPI_(LSTATUS) RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    if (type != REG_SZ) {
        return ERROR_UNSUPPORTED_TYPE;
    }
    if (size % sizeof(WCHAR) != 0 || (data == nullptr && size != 0) ||
        name_of(name).size() > vellum::platform::max_value_name_length) {
        return ERROR_INVALID_PARAMETER;
    }
    std::u16string text(size / sizeof(WCHAR), u'\0');
    if (size != 0) {
        std::memcpy(text.data(), data, size);
    }
    // A string value ends at its first NUL, the terminating one or another.
    text.resize(std::min(text.find(u'\0'), text.size()));
    return with_key(Access::change, key, nullptr, [&](RegistryKey& found, const Place&, bool& changed) {
        found.set_value(name_of(name), std::move(text));
        changed = true;
        return ERROR_SUCCESS;
    });
}

STDAPI_(LSTATUS) RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size)
{
    if (data != nullptr && size == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    return with_key(Access::read, key, nullptr, [&](RegistryKey& found, const Place&, bool&) {
        const std::u16string* text = found.value(name_of(name));
        if (text == nullptr) {
            return ERROR_FILE_NOT_FOUND;
        }
        if (type != nullptr) {
            *type = REG_SZ;
        }
        const auto needed = static_cast<DWORD>((text->size() + 1) * sizeof(WCHAR));
        if (size == nullptr) {
            return ERROR_SUCCESS;
        }
        const DWORD room = *size;
        *size = needed;
        if (data == nullptr) {
            return ERROR_SUCCESS;
        }
        if (room < needed) {
            return ERROR_MORE_DATA;
        }
        std::memcpy(data, text->c_str(), needed);
        return ERROR_SUCCESS;
    });
}

STDAPI_(LSTATUS) RegDeleteValueW(HKEY key, LPCWSTR name)
{
    return with_key(Access::change, key, nullptr, [&](RegistryKey& found, const Place&, bool& changed) {
        changed = found.remove_value(name_of(name));
        return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

STDAPI_(LSTATUS) RegDeleteTreeW(HKEY key, LPCWSTR subkey)
{
    return with_key(Access::change, key, subkey, [&](RegistryKey& found, const Place& place, bool& changed) {
        changed = true;
        if (!place.below) {
            found.clear();
        } else {
            const RegistryPath parent(place.path.begin(), place.path.end() - 1);
            place.top.find(parent)->remove_child(place.path.back());
        }
        return ERROR_SUCCESS;
    });
}

STDAPI_(LSTATUS)
RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_size, LPDWORD, LPWSTR, LPDWORD class_size,
    PFILETIME last_write)
{
    if (name == nullptr || name_size == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    return with_key(Access::read, key, nullptr, [&](RegistryKey& found, const Place&, bool&) {
        if (index >= found.children().size()) {
            return ERROR_NO_MORE_ITEMS;
        }
        const std::u16string& child = std::next(found.children().begin(), index)->first;
        if (*name_size <= child.size()) {
            return ERROR_MORE_DATA;
        }
        std::memcpy(name, child.c_str(), (child.size() + 1) * sizeof(WCHAR));
        *name_size = static_cast<DWORD>(child.size());
        if (class_size != nullptr) {
            *class_size = 0;
        }
        if (last_write != nullptr) {
            *last_write = FILETIME{};
        }
        return ERROR_SUCCESS;
    });
}

STDAPI_(LSTATUS) RegCloseKey(HKEY key)
{
    if (is_root(key)) {
        return ERROR_SUCCESS;
    }
    std::lock_guard lock(registry_mutex);
    if (open_keys.erase(key) == 0) {
        return ERROR_INVALID_HANDLE;
    }
    delete key;
    return ERROR_SUCCESS;
}
