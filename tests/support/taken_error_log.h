#pragma once

#include <string>

#include "tokens/error.h"
#include "tokens/error_log.h"

namespace vellum {

// The calling thread's log as it stands, leaving it empty, so that each
// test sees only its own messages.
inline std::u16string taken_error_log()
{
    std::u16string log = ErrorLog();
    try {
        RaiseErrors(u"test");
    } catch (const Error&) {
    }
    return log;
}

} // namespace vellum
