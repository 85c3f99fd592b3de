#pragma once

// GetDocumentation's answer for an element of the type library: a name and
// nothing else (no documentation string, help context or help file).

#include <string_view>

#include "vellum/com/system.h"

namespace vellum::server {

// Each out-parameter may be null.
HRESULT named_documentation(std::u16string_view text, BSTR* name, BSTR* doc_string, DWORD* help_context,
    BSTR* help_file) noexcept;

} // namespace vellum::server
