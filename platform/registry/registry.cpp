#include "vellum/platform_api/registry.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>

#include "vellum/platform/out_of_memory.h"
#include "vellum/platform/registry/machine_registry.h"
#include "vellum/platform/registry/registry_file.h"
#include "vellum/platform/registry/registry_key.h"
#include "vellum/platform/registry/registry_lock.h"
#include "vellum/platform/registry/registry_trust.h"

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

// A removal is a change that may leave the registry empty.
enum class Access { read, change, removal };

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
        // A process that changes the machine's registry works on it alone;
        // any other reads the user's with the machine's below it.
        const bool machine = vellum::platform::changes_machine_registry();
        const auto file = machine ? std::optional(vellum::platform::machine_registry_file_path())
                                  : vellum::platform::registry_file_path();
        if (!file && access != Access::read) {
            return ERROR_PATH_NOT_FOUND;
        }
        // The folder before the lock is made in it, and again once the lock has made it.
        LSTATUS status = file ? vellum::platform::check_registry_folder(*file) : ERROR_SUCCESS;
        std::optional<vellum::platform::RegistryLock> file_lock;
        if (status == ERROR_SUCCESS && access != Access::read) {
            file_lock.emplace(*file);
            status = file_lock->status();
            status = status != ERROR_SUCCESS ? status : vellum::platform::check_registry_folder(*file);
        }
        if (status == ERROR_SUCCESS && file) {
            status = vellum::platform::check_registry_file(*file);
        }
        if (status != ERROR_SUCCESS) {
            return status;
        }
        RegistryKey top;
        status = file ? vellum::platform::read_registry(*file, top) : ERROR_SUCCESS;
        if (status != ERROR_SUCCESS) {
            return status;
        }
        if (access == Access::read && !machine) {
            // A machine registry that cannot be read, or trusted, leaves the user's own.
            const std::string machine_file = vellum::platform::machine_registry_file_path();
            RegistryKey machine_top;
            if (vellum::platform::check_registry_file(machine_file) == ERROR_SUCCESS &&
                vellum::platform::read_registry(machine_file, machine_top) == ERROR_SUCCESS) {
                vellum::platform::add_machine_keys(top, machine_top);
            }
        }
        bool changed = false;
        for (const Root& root : roots) {
            top.create({std::u16string(root.name)}, changed);
        }
        changed = false;
        status = change(Place{top, top.find(base), path, path.size() > base.size()}, changed);
        if (status != ERROR_SUCCESS || !changed) {
            return status;
        }
        if (access == Access::removal && vellum::platform::holds_nothing(top)) {
            vellum::platform::remove_registry_files(*file);
            return ERROR_SUCCESS;
        }
        return vellum::platform::write_registry(*file, top, machine ? 0644 : 0600);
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
        name_of(name).size() > vellum::platform::max_value_name_length ||
        vellum::platform::has_lone_surrogate(name_of(name))) {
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
    return with_key(Access::removal, key, nullptr, [&](RegistryKey& found, const Place&, bool& changed) {
        changed = found.remove_value(name_of(name));
        return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

STDAPI_(LSTATUS) RegDeleteTreeW(HKEY key, LPCWSTR subkey)
{
    return with_key(Access::removal, key, subkey, [&](RegistryKey& found, const Place& place, bool& changed) {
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

STDAPI_(LSTATUS)
RegQueryInfoKeyW(HKEY key, LPWSTR key_class, LPDWORD class_size, LPDWORD, LPDWORD subkeys, LPDWORD longest_subkey,
    LPDWORD longest_class, LPDWORD values, LPDWORD longest_value_name, LPDWORD longest_value, LPDWORD security,
    PFILETIME last_write)
{
    return with_key(Access::read, key, nullptr, [&](RegistryKey& found, const Place&, bool&) {
        std::size_t subkey_length = 0;
        for (const auto& [name, child] : found.children()) {
            subkey_length = std::max(subkey_length, name.size());
        }
        std::size_t name_length = 0;
        std::size_t data_size = 0;
        for (const auto& [name, data] : found.values()) {
            name_length = std::max(name_length, name.size());
            data_size = std::max(data_size, (data.size() + 1) * sizeof(WCHAR));
        }
        // Keys have no class here.
        if (key_class != nullptr && class_size != nullptr && *class_size > 0) {
            *key_class = u'\0';
        }
        const std::pair<LPDWORD, std::size_t> answers[] = {{class_size, 0}, {subkeys, found.children().size()},
            {longest_subkey, subkey_length}, {longest_class, 0}, {values, found.values().size()},
            {longest_value_name, name_length}, {longest_value, data_size}, {security, 0}};
        for (const auto& [out, answer] : answers) {
            if (out != nullptr) {
                *out = static_cast<DWORD>(answer);
            }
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
