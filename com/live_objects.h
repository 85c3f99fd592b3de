#pragma once

// Counting of live objects. Every object made through Implements counts,
// from construction to destruction, in the count of the module (program or
// shared library) whose code made it; class objects do not count
// (implements.h). A server's DllCanUnloadNow reads its own module's count;
// a test reads the whole process's to check that a scenario left nothing
// alive.

#include <atomic>
#include <cstdint>

#ifdef _WIN32
// A DLL exports only what its .def file lists.
#define VELLUM_MODULE_LOCAL
#else
#include "vellum/platform_api/live_object_total.h"
// Each shared library and program keeps its own count, which no other
// module's definition may stand in for: the definitions below are inline,
// so every module that makes objects holds one, and hidden, so the dynamic
// linker never merges two modules' copies.
#define VELLUM_MODULE_LOCAL __attribute__((visibility("hidden")))
#endif

namespace vellum::com {

namespace detail {

// Constant-initialised, so objects made while statics are built count too.
VELLUM_MODULE_LOCAL inline constinit std::atomic<int64_t> module_live_objects{0};

#ifndef _WIN32
// This module's count joins the process's total while the module is loaded.
struct TotalMembership {
    JoinedCount count{&module_live_objects, nullptr};
    TotalMembership() noexcept { join_live_object_total(count); }
    ~TotalMembership() { leave_live_object_total(count); }
    TotalMembership(const TotalMembership&) = delete;
    TotalMembership& operator=(const TotalMembership&) = delete;
};

VELLUM_MODULE_LOCAL inline const TotalMembership total_membership;
#endif

} // namespace detail

// This module's objects not yet destroyed.
inline int64_t module_live_object_count() noexcept { return detail::module_live_objects.load(); }

// Called by Implements' constructor and destructor, and by the platform's
// proxies, which count their references themselves.
inline void live_object_added() noexcept { ++detail::module_live_objects; }
inline void live_object_removed() noexcept { --detail::module_live_objects; }

} // namespace vellum::com
