#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vellum::cli {

// The class identifiers (braced, as the registry names them) of the
// classes that module's type library describes; none when it has no type
// library.
std::vector<std::u16string> module_classes(const std::filesystem::path& module);

} // namespace vellum::cli
