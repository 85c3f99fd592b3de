#include "format/record.h"

#include <algorithm>

#include "format/number_text.h"
#include "tokens/error.h"
#include "tokens/error_log.h"
#include "tokens/tokenizer.h"

namespace vellum {

namespace {

bool at_default(const auto& field) { return *field.field == field.default_value; }

std::u16string field_text(const SingleField& field) { return single_text(*field.field); }
std::u16string field_text(const Int16Field& field) { return integer_text(*field.field); }
std::u16string field_text(const Int32Field& field) { return integer_text(*field.field); }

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
    std::u16string record(kind);
    record += u'(';
    for (const Property& property : properties) {
        std::visit(
            [&](const auto& field) {
                if (!at_default(field)) {
                    record += property.key;
                    record += u'(';
                    record += field_text(field);
                    record += u')';
                }
            },
            property.field);
    }
    record += u')';
    return record;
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
