#pragma once

// The registration record: what the type library holds and what
// registration writes.

#include <array>
#include <string_view>

#include "vellum/com/system.h"
#include "vellum/server/member_table.h"

namespace vellum::server {

inline constexpr std::u16string_view library_name = u"VellumServer";
inline constexpr WORD library_major_version = 1;
// 1.1 added the interfaces of library_added_interfaces.
inline constexpr WORD library_minor_version = 1;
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

// Interfaces that objects of the classes also answer to, added beside the
// classes' own so that compiled clients of those keep working: in the type
// library after every class, in this order, and in no class.
extern const std::array<const MemberTable*, 2> library_added_interfaces;

} // namespace vellum::server
