#pragma once

// The registration record: what the type library holds and what
// registration writes.

#include <array>
#include <string_view>

#include "com/system.h"
#include "server/member_table.h"

namespace vellum::server {

inline constexpr std::u16string_view library_name = u"VellumServer";
inline constexpr WORD library_major_version = 1;
inline constexpr WORD library_minor_version = 0;
inline constexpr LCID library_locale = LOCALE_NEUTRAL;
// The system the library is built for: what its type library says, and
// where registration files it.
#ifdef _WIN64
inline constexpr SYSKIND library_system = SYS_WIN64;
#else
inline constexpr SYSKIND library_system = SYS_WIN32;
#endif

// One class: its name, identifier, default interface (it has no other and
// no event interface) and whether clients can create it.
struct LibraryClass {
    std::u16string_view name;
    CLSID clsid;
    const MemberTable* default_interface;
    bool creatable;
};

// In the type library's order; each class's interface stands just before it.
extern const std::array<LibraryClass, 5> library_classes;

} // namespace vellum::server
