#include "format/record.h"

#include <algorithm>

#include "format/number_text.h"
#include "tokens/error.h"
#include "tokens/error_log.h"
#include "tokens/tokenizer.h"

namespace vellum {

namespace {

bool at_default(const auto& field) { return *field.field == field.default_value; }

void append_field_text(std::u16string& out, const SingleField& field) { append_single_text(out, *field.field); }
void append_field_text(std::u16string& out, const Int16Field& field) { append_integer_text(out, *field.field); }
void append_field_text(std::u16string& out, const Int32Field& field) { append_integer_text(out, *field.field); }

void store(const SingleField& field, std::u16string_view text) { *field.field = single_from_text(text); }
void store(const Int16Field& field, std::u16string_view text) { *field.field = int16_from_text(text); }
void store(const Int32Field& field, std::u16string_view text)
{
    *field.field = field.reads_as_int16 ? int16_from_text(text) : int32_from_text(text);
}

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

std::u16string unknown_key_message(std::u16string_view kind, std::u16string_view key)
{
    std::u16string message = u"Unknown token '";
    message += key;
    message += u"' in ";
    message += kind;
    message += u" object";
    return message;
}

} // namespace

std::u16string written_record(std::u16string_view kind, std::span<const Property> properties)
{
    std::u16string record;
    append_record(record, kind, properties);
    return record;
}

void append_record(std::u16string& record, std::u16string_view kind, std::span<const Property> properties)
{
    record += kind;
    record += u'(';
    for (const Property& property : properties) {
        std::visit(
            [&](const auto& field) {
                if (!at_default(field)) {
                    record += property.key;
                    record += u'(';
                    append_field_text(record, field);
                    record += u')';
                }
            },
            property.field);
    }
    record += u')';
}

void read_property_list(std::u16string_view kind, std::span<const Property> properties, std::u16string_view list)
{
    std::u16string_view rest = list;
    while (!rest.empty()) {
        std::u16string_view key;
        std::u16string_view value;
        try {
            NextToken(rest, key, value);
        } catch (const Error& error) {
            // The rest cannot be shortened, so taking tokens again would
            // never end; what was set so far stays.
            AddError(error_message(error, kind, u"property list"));
            return;
        }
        const auto property = std::find_if(properties.begin(), properties.end(),
                                           [&](const Property& candidate) { return candidate.key == key; });
        if (property == properties.end()) {
            AddError(unknown_key_message(kind, key));
            continue;
        }
        try {
            std::visit([&](const auto& field) { store(field, value); }, property->field);
        } catch (const Error& error) {
            std::u16string subject = u"property '";
            subject += key;
            subject += u"'";
            AddError(error_message(error, kind, subject));
        }
    }
}

} // namespace vellum
