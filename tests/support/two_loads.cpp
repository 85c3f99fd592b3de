/*
 * Turns a picture into a LoadOutcome by two routes whose results compare with ==: one hands a path
 * to DataLoad, the other walks the text with NextToken and builds each shape itself. Both empty
 * the calling thread's error log first, so that older messages stay out, and both give a failed
 * load no records.
 */
#include "tests/support/two_loads.h"

#include <memory>

#include "tests/support/picture_records.h"
#include "vellum/conversions/text.h"
#include "vellum/document/picture.h"
#include "vellum/tokens/error.h"
#include "vellum/tokens/error_log.h"
#include "vellum/tokens/tokenizer.h"

namespace vellum::testing {

namespace {

// Kinds match exactly, case included. Any other gives null, which the caller logs and skips.
std::shared_ptr<vl_Shape> new_shape(std::u16string_view kind)
{
    if (kind == u"Circle") {
        return std::make_shared<vl_Circle>();
    }
    if (kind == u"Line") {
        return std::make_shared<vl_Line>();
    }
    if (kind == u"Rectangle") {
        return std::make_shared<vl_Rectangle>();
    }
    if (kind == u"Ellipse") {
        return std::make_shared<vl_Ellipse>();
    }
    return nullptr;
}

} // namespace

LoadOutcome loaded_through_bytes(const std::string& path)
{
    taken_error_log();
    LoadOutcome outcome;
    vl_Picture picture;
    try {
        picture.DataLoad(utf16_from_utf8(path), u"");
    } catch (const Error& error) {
        outcome.failed = true;
        outcome.log = error.description();
        return outcome;
    }
    outcome.records = records_of(picture);
    outcome.log = taken_error_log();
    return outcome;
}

LoadOutcome loaded_through_text(std::string_view bytes)
{
    taken_error_log();
    std::u16string text;
    for (const char16_t c : text_from_latin1(bytes)) {
        // Breaks go before tokenizing, so a word split over two lines joins up: "Cir\r\ncle()"
        // reads as "Circle()".
        if (c != u'\r' && c != u'\n') {
            text += c;
        }
    }
    LoadOutcome outcome;
    std::u16string_view rest = text;
    try {
        while (!rest.empty()) {
            std::u16string_view kind;
            std::u16string_view properties;
            NextToken(rest, kind, properties);
            const std::shared_ptr<vl_Shape> shape = new_shape(kind);
            if (!shape) {
                // An unmatched parenthesis also ends here, since NextToken then empties kind and
                // rest: "Circle(X0(1)" logs its own message, then one for the type '', and the
                // loop stops.
                AddError(u"Unknown object type '" + std::u16string(kind) + u"'");
                continue;
            }
            shape->Serialization(properties);
            outcome.records.push_back(shape->Serialization());
        }
    } catch (const Error& error) {
        AddError(u"Error processing text\r\n" + error.description());
        outcome.failed = true;
        // Shapes read before the failure do not count.
        outcome.records.clear();
    }
    outcome.log = taken_error_log();
    return outcome;
}

} // namespace vellum::testing
