#pragma once

// Counting of live objects, for tests: every object made through
// Implements (in any module of the process, the platform's own error
// objects included) counts from construction to destruction, so a test can
// check that a scenario left nothing alive.

#include <cstdint>

#ifdef _WIN32
// A Windows DLL is built with this file and counts its own objects; on
// Linux the platform library keeps the one count for every module.
#define VELLUM_LIVE_OBJECTS_API
#else
#define VELLUM_LIVE_OBJECTS_API __attribute__((visibility("default")))
#endif

namespace vellum::com {

// Objects made through Implements and not yet destroyed, process-wide.
VELLUM_LIVE_OBJECTS_API int64_t live_object_count() noexcept;

// Called by Implements' constructor and destructor, and by the platform's
// proxies, which count their references themselves.
VELLUM_LIVE_OBJECTS_API void live_object_added() noexcept;
VELLUM_LIVE_OBJECTS_API void live_object_removed() noexcept;

} // namespace vellum::com
