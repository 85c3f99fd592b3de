#pragma once

// Counting of live objects. Every object made through Implements counts,
// from construction to destruction, in the count of the module (program or
// shared library) whose code made it; class objects do not count
// (implements.h). A server's DllCanUnloadNow reads its own module's count;
// a test reads the whole process's to check that a scenario left nothing
// alive.

#include <cstdint>

#ifdef _WIN32
// A DLL exports only what its .def file lists.
#define VELLUM_MODULE_LOCAL
#else
// Each shared library and program keeps its own count, which no other
// module's definition may stand in for.
#define VELLUM_MODULE_LOCAL __attribute__((visibility("hidden")))
#endif

namespace vellum::com {

// This module's objects not yet destroyed.
VELLUM_MODULE_LOCAL int64_t module_live_object_count() noexcept;

// Called by Implements' constructor and destructor, and by the platform's
// proxies, which count their references themselves.
VELLUM_MODULE_LOCAL void live_object_added() noexcept;
VELLUM_MODULE_LOCAL void live_object_removed() noexcept;

#ifndef _WIN32
// Every loaded module's count summed, by the platform (live_object_total.h).
__attribute__((visibility("default"))) int64_t live_object_count() noexcept;
#endif

} // namespace vellum::com
