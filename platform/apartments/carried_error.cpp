/*
 * Carries COM error information across threads by value: the fields are read into members on the
 * thread where the call ran, and a fresh error object is built from them on the thread that made
 * the call.
 */
#include "vellum/platform/apartments/carried_error.h"

#include "vellum/com/com_ptr.h"
#include "vellum/platform_api/error_info.h"

namespace vellum::platform {

void CarriedError::take_from_thread() noexcept
{
    com::ComPtr<IErrorInfo> error;
    present_ = GetErrorInfo(0, error.put()) == S_OK && error;
    if (!present_) {
        return;
    }
    error->GetGUID(&guid_);
    error->GetSource(source_.put());
    error->GetDescription(description_.put());
    error->GetHelpFile(help_file_.put());
    error->GetHelpContext(&help_context_);
}

void CarriedError::put_on_thread() const noexcept
{
    com::ComPtr<ICreateErrorInfo> creator;
    // When the new object cannot be created the thread's slot is cleared too, so an error left by
    // an earlier call is not taken for this one's.
    if (!present_ || FAILED(CreateErrorInfo(creator.put()))) {
        SetErrorInfo(0, nullptr);
        return;
    }
    creator->SetGUID(guid_);
    creator->SetSource(source_.get());
    creator->SetDescription(description_.get());
    creator->SetHelpFile(help_file_.get());
    creator->SetHelpContext(help_context_);
    SetErrorInfo(0, creator.query<IErrorInfo>().get());
}

} // namespace vellum::platform
