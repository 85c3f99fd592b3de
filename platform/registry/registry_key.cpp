/*
 * Holds the tree of registry keys and decides which names and paths may go into it. find and
 * create walk a path name by name from the key they are called on and do not check it, so paths
 * from callers or files must pass is_valid_key_path first.
 */
#include "vellum/platform/registry/registry_key.h"

#include <algorithm>

namespace vellum::platform {

namespace {

// Folds ASCII letters only: CLSID equals clsid, but Ä and ä stay different names.
char16_t folded(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }

template <class Map>
bool erased(Map& map, std::u16string_view name)
{
    const auto found = map.find(name);
    if (found == map.end()) {
        return false;
    }
    map.erase(found);
    return true;
}

} // namespace

// A surrogate without its partner has no valid UTF-8 form, so such a name could not go through the
// file unchanged.
bool has_lone_surrogate(std::u16string_view name)
{
    for (size_t i = 0; i < name.size(); ++i) {
        const bool high = name[i] >= 0xD800 && name[i] <= 0xDBFF;
        const bool low = name[i] >= 0xDC00 && name[i] <= 0xDFFF;
        if (high && i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF) {
            ++i;
        } else if (high || low) {
            return true;
        }
    }
    return false;
}

bool is_valid_key_path(const RegistryPath& path)
{
    // The empty test comes first because size() - 1 would wrap around.
    if (path.empty() || path.size() - 1 > max_key_depth) {
        return false;
    }
    // Starts with the separators between the names: HKEY_CURRENT_USER\A counts 1 + 17 + 1 = 19.
    size_t length = path.size() - 1;
    for (const auto& name : path) {
        if (name.empty() || name.size() > max_key_name_length ||
            std::any_of(name.begin(), name.end(), [](char16_t c) { return c < 0x20; }) || has_lone_surrogate(name)) {
            return false;
        }
        length += name.size();
    }
    return length <= max_key_path_length;
}

bool RegistryKey::NameLess::operator()(std::u16string_view a, std::u16string_view b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
        [](char16_t x, char16_t y) { return folded(x) < folded(y); });
}

// Returns null at the first missing name; an empty path gives this key itself.
RegistryKey* RegistryKey::find(const RegistryPath& path)
{
    RegistryKey* key = this;
    for (const auto& name : path) {
        const auto child = key->children_.find(name);
        if (child == key->children_.end()) {
            return nullptr;
        }
        key = child->second.get();
    }
    return key;
}

RegistryKey& RegistryKey::create(const RegistryPath& path, bool& created)
{
    RegistryKey* key = this;
    created = false;
    for (const auto& name : path) {
        auto& child = key->children_[name];
        // Tells of the last name only, which is enough: below a new key everything is new, so it
        // ends false only if the whole path existed.
        created = child == nullptr;
        if (created) {
            child = std::make_unique<RegistryKey>();
        }
        key = child.get();
    }
    return *key;
}

bool RegistryKey::remove_child(std::u16string_view name) { return erased(children_, name); }

void RegistryKey::clear()
{
    values_.clear();
    children_.clear();
}

// The pointer is into the stored value, and must not be used after that value is removed.
const std::u16string* RegistryKey::value(std::u16string_view name) const
{
    const auto found = values_.find(name);
    return found == values_.end() ? nullptr : &found->second;
}

void RegistryKey::set_value(std::u16string_view name, std::u16string data)
{
    const auto found = values_.find(name);
    if (found != values_.end()) {
        found->second = std::move(data);
    } else {
        values_.emplace(name, std::move(data));
    }
}

bool RegistryKey::remove_value(std::u16string_view name) { return erased(values_, name); }

} // namespace vellum::platform
