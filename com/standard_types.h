#pragma once

// The identifiers of the standard OLE automation type library, stdole2,
// and of the types of it that other libraries refer to. The same on every
// platform.

#include "vellum/com/system.h"

namespace vellum::com {

inline constexpr GUID LIBID_stdole2{0x00020430, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr WORD stdole2_major_version = 2;
inline constexpr WORD stdole2_minor_version = 0;
// The alias of VT_UI4 that types colours, offered by hosts as a colour picker.
inline constexpr GUID GUID_OLE_COLOR{0x66504301, 0xBE0F, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

} // namespace vellum::com
