/*
 * Makes a source and a description into the calling thread's COM error information, and lets no
 * exception out.
 */
#include "vellum/platform/registry/refusal.h"

#include "vellum/com/com_ptr.h"
#include "vellum/conversions/text.h"
#include "vellum/platform_api/error_info.h"

namespace vellum::platform {

void set_error_description(std::u16string_view source, const std::string& description) noexcept
{
    try {
        const std::u16string source_text(source);
        const std::u16string description_text = utf16_from_utf8(description);
        com::ComPtr<ICreateErrorInfo> creator;
        com::ComPtr<IErrorInfo> info;
        if (SUCCEEDED(CreateErrorInfo(creator.put())) &&
            SUCCEEDED(creator->SetSource(const_cast<LPOLESTR>(source_text.c_str()))) &&
            SUCCEEDED(creator->SetDescription(const_cast<LPOLESTR>(description_text.c_str())))) {
            info = creator.query<IErrorInfo>();
        }
        // When a step above failed, info is still null, and this call clears the thread's
        // information, so that no earlier failure's text is taken for this one's.
        SetErrorInfo(0, info.get());
    } catch (...) {
        SetErrorInfo(0, nullptr);
    }
}

} // namespace vellum::platform
