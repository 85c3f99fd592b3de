#include "tokens/tokenizer.h"

#include "tokens/error_codes.h"
#include "tokens/error_log.h"
#include "tokens/text.h"

namespace vellum {

namespace {

constexpr std::size_t quoted_length = 60;

std::u16string unmatched_message(std::u16string_view text, std::size_t open)
{
    std::u16string_view quoted = open == std::u16string_view::npos ? text : text.substr(open);
    std::u16string message = u"No matching ')' in:\r\n    ";
    if (quoted.size() <= quoted_length) {
        message += quoted;
    } else {
        message += quoted.substr(0, quoted_length - 3);
        message += u"...";
    }
    return message;
}

} // namespace

void NextToken(std::u16string_view& text, std::u16string_view& name, std::u16string_view& value)
{
    const std::size_t open = text.find(u'(');
    // Without a "(" the scan runs from the start, so a lone ")" closes
    // nothing and is refused below.
    std::size_t i = open == std::u16string_view::npos ? 0 : open + 1;
    std::size_t depth = 1;
    for (; i < text.size(); ++i) {
        if (text[i] == u'(') {
            ++depth;
        } else if (text[i] == u')' && --depth == 0) {
            break;
        }
    }
    if (depth != 0) {
        AddError(unmatched_message(text, open));
        name = value = text = {};
        return;
    }
    if (open == std::u16string_view::npos) {
        throw errors::invalid_argument_error();
    }
    name = trimmed(text.substr(0, open));
    value = trimmed(text.substr(open + 1, i - open - 1));
    text = trimmed(text.substr(i + 1));
}

} // namespace vellum
