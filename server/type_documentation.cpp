/*
 * Gives a name alone: the other results are cleared before anything can fail, so they are defined
 * even when copying the name runs out of memory.
 */
#include "vellum/server/type_documentation.h"

#include "vellum/com/bstr.h"
#include "vellum/com/ole_text.h"

namespace vellum::server {

HRESULT named_documentation(std::u16string_view text, BSTR* name, BSTR* doc_string, DWORD* help_context,
    BSTR* help_file) noexcept
{
    if (doc_string != nullptr) {
        *doc_string = nullptr;
    }
    if (help_context != nullptr) {
        *help_context = 0;
    }
    if (help_file != nullptr) {
        *help_file = nullptr;
    }
    // A caller that wants no name still succeeds, and nothing is allocated.
    if (name == nullptr) {
        return S_OK;
    }
    *name = SysAllocStringLen(com::ole_text(text.data()), static_cast<UINT>(text.size()));
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}

} // namespace vellum::server
