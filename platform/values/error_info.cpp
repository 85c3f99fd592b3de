/*
 * Provides COM error objects and the slot that holds each thread's current error. CreateErrorInfo
 * makes an object that is filled through ICreateErrorInfo and read through IErrorInfo.
 * SetErrorInfo puts such an object in the calling thread's slot, and GetErrorInfo moves it out to
 * the caller, so an error is delivered once and must be fetched on the thread that set it.
 */
#include "vellum/platform_api/error_info.h"

#include "vellum/com/bstr.h"
#include "vellum/com/implements.h"
#include "vellum/platform/out_of_memory.h"

namespace {

using vellum::com::BStr;
using vellum::com::ComPtr;

// The error object of CreateErrorInfo: set through one interface, read through the other.
class ErrorInfo final : public vellum::com::Implements<ErrorInfo, IErrorInfo, ICreateErrorInfo> {
public:
    STDMETHOD(GetGUID)(GUID* guid) noexcept override
    {
        if (guid == nullptr) {
            return E_INVALIDARG;
        }
        *guid = guid_;
        return S_OK;
    }
    STDMETHOD(GetSource)(BSTR* source) noexcept override { return source_.copy_to(source); }
    STDMETHOD(GetDescription)(BSTR* description) noexcept override { return description_.copy_to(description); }
    STDMETHOD(GetHelpFile)(BSTR* help_file) noexcept override { return help_file_.copy_to(help_file); }
    STDMETHOD(GetHelpContext)(DWORD* help_context) noexcept override
    {
        if (help_context == nullptr) {
            return E_INVALIDARG;
        }
        *help_context = help_context_;
        return S_OK;
    }

    STDMETHOD(SetGUID)(REFGUID guid) noexcept override
    {
        guid_ = guid;
        return S_OK;
    }
    STDMETHOD(SetSource)(LPOLESTR source) noexcept override { return stored(source, source_); }
    STDMETHOD(SetDescription)(LPOLESTR description) noexcept override { return stored(description, description_); }
    STDMETHOD(SetHelpFile)(LPOLESTR help_file) noexcept override { return stored(help_file, help_file_); }
    STDMETHOD(SetHelpContext)(DWORD help_context) noexcept override
    {
        help_context_ = help_context;
        return S_OK;
    }

private:
    // Replaces field with a copy of text. The copy is made before field is touched, so running out
    // of memory leaves the old text in place. SysAllocString gives null for a null text too, which
    // is why only a null copy of a real text counts as failure.
    static HRESULT stored(LPOLESTR text, BStr& field) noexcept
    {
        BSTR copy = SysAllocString(text);
        if (text != nullptr && copy == nullptr) {
            return E_OUTOFMEMORY;
        }
        field.attach(copy);
        return S_OK;
    }

    GUID guid_ = GUID_NULL;
    BStr source_;
    BStr description_;
    BStr help_file_;
    DWORD help_context_ = 0;
};

thread_local ComPtr<IErrorInfo> current_error;

} // namespace

STDAPI CreateErrorInfo(ICreateErrorInfo** error)
{
    if (error == nullptr) {
        return E_INVALIDARG;
    }
    *error = nullptr;
    return vellum::platform::unless_out_of_memory(E_OUTOFMEMORY,
        [&] { return vellum::com::make<ErrorInfo>().query<ICreateErrorInfo>().copy_to(error); });
}

STDAPI SetErrorInfo(ULONG, IErrorInfo* error)
{
    // Replaces whatever error the thread had; passing null leaves none, and GetErrorInfo then
    // answers S_FALSE.
    current_error = ComPtr<IErrorInfo>(error);
    return S_OK;
}

STDAPI GetErrorInfo(ULONG, IErrorInfo** error)
{
    if (error == nullptr) {
        return E_INVALIDARG;
    }
    *error = current_error.detach();
    // The slot is empty after the detach, so a second call without a new SetErrorInfo yields null
    // and S_FALSE.
    return *error != nullptr ? S_OK : S_FALSE;
}
