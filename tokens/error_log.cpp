/*
 * Gathers messages in one string per thread, so no locking is needed; AddError fills it, and
 * RaiseErrors or taken_error_log empties it.
 */
#include "vellum/tokens/error_log.h"

#include <utility>

#include "vellum/tokens/error_codes.h"

namespace vellum {

namespace {

std::u16string& thread_log()
{
    thread_local std::u16string log;
    return log;
}

} // namespace

// The reference is to the live log: later calls on this thread change the text behind it.
const std::u16string& ErrorLog() { return thread_log(); }

void AddError(std::u16string_view text)
{
    std::u16string& log = thread_log();
    if (!log.empty()) {
        log += u"\r\n";
    }
    log += text;
}

void RaiseErrors(std::u16string_view source)
{
    if (thread_log().empty()) {
        return;
    }
    // Emptied before the throw, so each message is reported exactly once.
    throw Error(errors::raised_log, taken_error_log(), std::u16string(source));
}

std::u16string taken_error_log() { return std::exchange(thread_log(), {}); }

} // namespace vellum
