#pragma once

// One key of the registry tree in memory: its string values and its
// subkeys, both by name, compared case-insensitively in ASCII.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vellum::platform {

// The names from the top of the tree down to a key, its root's name first.
using RegistryPath = std::vector<std::u16string>;

// What the platform's registry holds at most: key names of 255 characters,
// keys 512 levels below their root, a key's whole path (its root's name and
// the backslashes included) of 32767 characters, value names of 16383.
inline constexpr size_t max_key_name_length = 255;
inline constexpr size_t max_key_depth = 512;
inline constexpr size_t max_key_path_length = 32767;
inline constexpr size_t max_value_name_length = 16383;

// Whether path names a key within those limits, each name non-empty and
// free of control characters and of lone surrogates.
bool is_valid_key_path(const RegistryPath& path);

// Whether name holds a UTF-16 surrogate that is not half of a pair: the
// registry's file, UTF-8, cannot hold it, so such a name is invalid.
bool has_lone_surrogate(std::u16string_view name);

class RegistryKey {
public:
    struct NameLess {
        using is_transparent = void;
        bool operator()(std::u16string_view a, std::u16string_view b) const;
    };
    using Values = std::map<std::u16string, std::u16string, NameLess>;
    using Children = std::map<std::u16string, std::unique_ptr<RegistryKey>, NameLess>;

    // The key at path below this one, or null.
    RegistryKey* find(const RegistryPath& path);
    // The key at path below this one, made with its missing parents;
    // created says whether the last one was missing.
    RegistryKey& create(const RegistryPath& path, bool& created);
    // Removes the subkey and everything below it; false when there is none.
    bool remove_child(std::u16string_view name);
    // Removes every value and subkey.
    void clear();

    const std::u16string* value(std::u16string_view name) const;
    void set_value(std::u16string_view name, std::u16string data);
    bool remove_value(std::u16string_view name);

    const Values& values() const { return values_; }
    const Children& children() const { return children_; }

private:
    Values values_;
    Children children_;
};

} // namespace vellum::platform
