/*
 * Each Setting saves a variable's old value before overwriting it, and its destructor puts that
 * back or unsets a variable that was not set.
 */
#include "tests/support/temporary_registry.h"

#include <cstdlib>

namespace vellum::testing {

TemporaryRegistry::TemporaryRegistry() = default;

TemporaryRegistry::~TemporaryRegistry() = default;

TemporaryRegistry::Setting::Setting(const char* name, const std::string& value) : name_(name)
{
    if (const char* old = std::getenv(name)) {
        // Copied, because setenv may invalidate getenv's pointer.
        old_value_ = old;
    }
    ::setenv(name, value.c_str(), 1);
}

TemporaryRegistry::Setting::~Setting()
{
    if (old_value_) {
        ::setenv(name_, old_value_->c_str(), 1);
    } else {
        ::unsetenv(name_);
    }
}

} // namespace vellum::testing
