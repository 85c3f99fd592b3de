/*
 * Builds the messages of the property-list reader and hands each to AddError. The public functions
 * come in pairs, one for UTF-16 keys and one for byte keys, and both overloads of a pair forward
 * to one template. Failures go through error_message, which puts the description on a second line;
 * an unknown key gets a single line without a number.
 */
#include "vellum/format/record.h"

#include "vellum/tokens/error_log.h"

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

namespace {

template <CodeUnit Unit>
void log_unknown(std::u16string_view kind, std::basic_string_view<Unit> key)
{
    std::u16string message = u"Unknown token '";
    append_units(message, key);
    message += u"' in ";
    message += kind;
    message += u" object";
    AddError(message);
}

template <CodeUnit Unit>
void log_failed(std::u16string_view kind, std::basic_string_view<Unit> key, const Error& error)
{
    // For the key Radius the subject is property 'Radius', so with number 13 and kind Circle the
    // first line reads Error 13 processing Circle property 'Radius'.
    std::u16string subject = u"property '";
    append_units(subject, key);
    subject += u"'";
    AddError(error_message(error, kind, subject));
}

} // namespace

void log_unknown_key(std::u16string_view kind, std::u16string_view key) { log_unknown(kind, key); }

void log_unknown_key(std::u16string_view kind, std::string_view key) { log_unknown(kind, key); }

void log_failed_conversion(std::u16string_view kind, std::u16string_view key, const Error& error)
{
    log_failed(kind, key, error);
}

void log_failed_conversion(std::u16string_view kind, std::string_view key, const Error& error)
{
    log_failed(kind, key, error);
}

void log_unreadable_list(std::u16string_view kind, const Error& error)
{
    AddError(error_message(error, kind, u"property list"));
}

} // namespace vellum
