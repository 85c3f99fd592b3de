#pragma once

// Counting of live objects, for tests: every object made through
// Implements (in any module of the process, the platform's own error
// objects included) counts from construction to destruction, so a test can
// check that a scenario left nothing alive.

#include <cstdint>

namespace vellum::com {

// Objects made through Implements and not yet destroyed, process-wide.
__attribute__((visibility("default"))) int64_t live_object_count() noexcept;

// Called by Implements' constructor and destructor, and by the platform's
// proxies, which count their references themselves.
__attribute__((visibility("default"))) void live_object_added() noexcept;
__attribute__((visibility("default"))) void live_object_removed() noexcept;

} // namespace vellum::com
