#pragma once

#include "vellum/platform_api/com.h"

// GetDocumentation's answer for an element that has a name and nothing
// else; each out-parameter may be null.
inline HRESULT named_documentation(const OLECHAR* text, BSTR* name, BSTR* doc_string, DWORD* help_context,
    BSTR* help_file)
{
    if (name != nullptr) {
        *name = SysAllocString(text);
    }
    if (doc_string != nullptr) {
        *doc_string = nullptr;
    }
    if (help_context != nullptr) {
        *help_context = 0;
    }
    if (help_file != nullptr) {
        *help_file = nullptr;
    }
    return S_OK;
}
