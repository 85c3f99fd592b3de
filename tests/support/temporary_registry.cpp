#include "tests/support/temporary_registry.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TemporaryRegistry::TemporaryRegistry()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vellum-registry-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    folder_ = pattern;
    file_ = folder_ + "/registry.txt";
    if (const char* old = std::getenv("VELLUM_REGISTRY_FILE")) {
        had_old_value_ = true;
        old_value_ = old;
    }
    ::setenv("VELLUM_REGISTRY_FILE", file_.c_str(), 1);
}

TemporaryRegistry::~TemporaryRegistry()
{
    if (had_old_value_) {
        ::setenv("VELLUM_REGISTRY_FILE", old_value_.c_str(), 1);
    } else {
        ::unsetenv("VELLUM_REGISTRY_FILE");
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}
