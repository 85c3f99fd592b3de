#pragma once

#include <string_view>

#include "vellum/com/ole_text.h"
#include "vellum/com/system.h"

namespace vellum::server {

// The text of a BSTR argument, borrowed; null is the empty text.
inline std::u16string_view text_of(BSTR text) noexcept
{
    return std::u16string_view(text == nullptr ? u"" : com::text_of(text), SysStringLen(text));
}

} // namespace vellum::server
