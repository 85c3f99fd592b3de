#pragma once

#include <string>
#include <string_view>

#include "vellum/conversions/api.h"

namespace vellum {

// The calling thread's log of problems met while reading text: messages
// separated by CR LF, none before the first or after the last.
VELLUM_API const std::u16string& ErrorLog();

// Appends text to the calling thread's log.
VELLUM_API void AddError(std::u16string_view text);

// When the calling thread's log is not empty, empties it and throws it as
// one Error: number 0x800403E9, the given source, the log as description.
VELLUM_API void RaiseErrors(std::u16string_view source);

// The calling thread's log as it stands, leaving it empty: for a host of
// this thread that reports what a successful load logged, so that the
// messages are not raised again with a later failure.
VELLUM_API std::u16string taken_error_log();

} // namespace vellum
