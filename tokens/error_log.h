#pragma once

#include <string>
#include <string_view>

namespace vellum {

// The calling thread's log of problems met while reading text: messages
// separated by CR LF, none before the first or after the last.
const std::u16string& ErrorLog();

// Appends text to the calling thread's log.
void AddError(std::u16string_view text);

// When the calling thread's log is not empty, empties it and throws it as
// one Error: number 0x800403E9, the given source, the log as description.
void RaiseErrors(std::u16string_view source);

// The calling thread's log as it stands, leaving it empty: for a caller
// that reports the messages itself rather than as a raised error.
std::u16string take_error_log();

} // namespace vellum
