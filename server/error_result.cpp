#include "vellum/server/error_result.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "vellum/com/com_ptr.h"
#include "vellum/com/ole_text.h"
#include "vellum/conversions/text.h"
#include "vellum/tokens/error.h"

namespace vellum::server {

namespace {

// Error information holds texts that end at their first NUL, so a NUL
// inside one, as in a file name that was refused for it, is shown as the
// symbol for NUL (U+2400) and the rest of the text is kept.
std::u16string without_nul(std::u16string text)
{
    std::replace(text.begin(), text.end(), u'\0', u'\u2400');
    return text;
}

// Makes source, description and the defining interface the calling
// thread's error information; when that cannot be made, the thread is left
// with none.
void set_error_info(const std::u16string& source, const std::u16string& description, REFIID defining)
{
    com::ComPtr<ICreateErrorInfo> creator;
    com::ComPtr<IErrorInfo> info;
    if (SUCCEEDED(CreateErrorInfo(creator.put())) &&
        SUCCEEDED(creator->SetSource(const_cast<LPOLESTR>(com::ole_text(without_nul(source).c_str())))) &&
        SUCCEEDED(creator->SetDescription(const_cast<LPOLESTR>(com::ole_text(without_nul(description).c_str())))) &&
        SUCCEEDED(creator->SetGUID(defining))) {
        info = creator.query<IErrorInfo>();
    }
    SetErrorInfo(0, info.get());
}

} // namespace

HRESULT result_of_error_number(int32_t number) noexcept
{
    return number < 0 ? number : static_cast<HRESULT>(0x800A0000u | (static_cast<uint32_t>(number) & 0xFFFFu));
}

HRESULT current_exception_result(REFIID defining) noexcept
{
    try {
        throw;
    } catch (const Error& error) {
        try {
            set_error_info(error.source(), error.description(), defining);
        } catch (...) {
            SetErrorInfo(0, nullptr);
        }
        return result_of_error_number(error.number());
    } catch (const std::bad_alloc&) {
        SetErrorInfo(0, nullptr);
        return E_OUTOFMEMORY;
    } catch (const std::exception& error) {
        try {
            set_error_info(u"VellumServer", utf16_from_utf8(error.what()), defining);
        } catch (...) {
            SetErrorInfo(0, nullptr);
        }
        return E_FAIL;
    } catch (...) {
        SetErrorInfo(0, nullptr);
        return E_UNEXPECTED;
    }
}

} // namespace vellum::server
