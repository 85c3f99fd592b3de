#pragma once

// The version block's values, the same in the Windows resource script
// (VellumServer.rc) and in the Linux library, which hands them out through
// its exported DllGetVersionValue.

#include <array>
#include <string_view>

#include "vellum/com/system.h"

namespace vellum::server {

struct VersionValue {
    std::u16string_view name;
    std::u16string_view text;
};

// File and product version 1.0.0.0.
inline constexpr std::array<unsigned, 4> file_version{1, 0, 0, 0};

// The U.S. English Unicode string table (language 0409, code page 04B0).
inline constexpr std::array<VersionValue, 6> version_strings{{
    {u"ProductName", u"VellumServer"},
    {u"InternalName", u"VellumServer"},
    {u"OriginalFilename", u"VellumServer.dll"},
    {u"FileVersion", u"1.00"},
    {u"ProductVersion", u"1.00"},
    {u"OLESelfRegister", u""},
}};

} // namespace vellum::server

// Exported by the server library: the text of a value of the string table
// ("ProductName", "FileVersion", ...), or null for a name it does not hold.
// The texts live as long as the library.
STDAPI_(LPCOLESTR) DllGetVersionValue(LPCOLESTR name);
