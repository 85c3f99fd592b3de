#pragma once

// CarriedError: the error information that a call left on the object's
// thread, as a copy that the caller's thread makes its own. Error
// information objects stay on their own thread; only their fields travel.

#include "vellum/com/bstr.h"
#include "vellum/platform_api/guid.h"

namespace vellum::platform {

class CarriedError {
public:
    // Takes the calling thread's error information, which clears it there.
    void take_from_thread() noexcept;
    // Makes a new error object holding the taken fields the calling
    // thread's error information; with none taken, clears it.
    void put_on_thread() const noexcept;

private:
    bool present_ = false;
    GUID guid_ = GUID_NULL;
    com::BStr source_;
    com::BStr description_;
    com::BStr help_file_;
    DWORD help_context_ = 0;
};

} // namespace vellum::platform
