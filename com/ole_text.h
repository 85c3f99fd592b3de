#pragma once

// OLECHAR is char16_t in our stand-in and wchar_t on Windows, both UTF-16
// code units of the same size. These view one as the other, so that code
// written with char16_t texts hands them to the platform and back unchanged.

#include "vellum/com/system.h"

namespace vellum::com {

inline const OLECHAR* ole_text(const char16_t* text) noexcept { return reinterpret_cast<const OLECHAR*>(text); }
inline OLECHAR* ole_text(char16_t* text) noexcept { return reinterpret_cast<OLECHAR*>(text); }
inline const char16_t* text_of(const OLECHAR* text) noexcept { return reinterpret_cast<const char16_t*>(text); }
inline char16_t* text_of(OLECHAR* text) noexcept { return reinterpret_cast<char16_t*>(text); }

static_assert(sizeof(OLECHAR) == sizeof(char16_t));

} // namespace vellum::com
