#include "format/record.h"

#include "tokens/error_log.h"

namespace vellum {

namespace {

// "Error <number> processing <kind> <subject>", CR LF, the description.
std::u16string error_message(const Error& error, std::u16string_view kind, std::u16string_view subject)
{
    std::u16string message = u"Error " + integer_text(error.number()) + u" processing ";
    message += kind;
    message += u" ";
    message += subject;
    message += u"\r\n";
    message += error.description();
    return message;
}

} // namespace

void log_unknown_key(std::u16string_view kind, std::u16string_view key)
{
    std::u16string message = u"Unknown token '";
    message += key;
    message += u"' in ";
    message += kind;
    message += u" object";
    AddError(message);
}

void log_failed_conversion(std::u16string_view kind, std::u16string_view key, const Error& error)
{
    std::u16string subject = u"property '";
    subject += key;
    subject += u"'";
    AddError(error_message(error, kind, subject));
}

void log_unreadable_list(std::u16string_view kind, const Error& error)
{
    AddError(error_message(error, kind, u"property list"));
}

} // namespace vellum
