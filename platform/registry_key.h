#pragma once

// One key of the registry tree in memory: its string values and its
// subkeys, both by name, compared case-insensitively in ASCII.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vellum::platform {

using RegistryPath = std::vector<std::u16string>;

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
