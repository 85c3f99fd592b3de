#include "tokens/error_log.h"

#include <utility>

#include "tokens/error_codes.h"

namespace vellum {

namespace {

std::u16string& thread_log()
{
    thread_local std::u16string log;
    return log;
}

} // namespace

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
    std::u16string& log = thread_log();
    if (log.empty()) {
        return;
    }
    // Emptied before the throw, so each message is reported exactly once.
    std::u16string description = std::exchange(log, {});
    throw Error(errors::raised_log, std::move(description), std::u16string(source));
}

std::u16string taken_error_log() { return std::exchange(thread_log(), {}); }

} // namespace vellum
