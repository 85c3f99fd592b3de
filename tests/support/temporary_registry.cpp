/*
 * Points VELLUM_REGISTRY_FILE at a scratch path, then puts the old value back; a flag tells a
 * variable that was unset from one that was empty.
 */
#include "tests/support/temporary_registry.h"

#include <cstdlib>

namespace vellum::testing {

TemporaryRegistry::TemporaryRegistry()
{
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
}

} // namespace vellum::testing
