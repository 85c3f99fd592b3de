/*
 * Each public overload forwards to the next_token template for its character width, while the
 * log_unmatched pair builds its message through one shared template, in UTF-16 for both widths,
 * and hands it to the error log.
 */
#include "vellum/tokens/tokenizer.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "vellum/tokens/error_log.h"
#include "vellum/tokens/next_token.h"

namespace vellum {

namespace {

constexpr std::size_t quoted_length = 60;

template <CodeUnit Unit>
std::u16string unmatched_message(std::basic_string_view<Unit> text, std::size_t open)
{
    // An open of npos means there is no "(" to quote from; substr(npos) would throw
    // std::out_of_range, so the whole text is taken.
    const std::basic_string_view<Unit> quoted = open == text.npos ? text : text.substr(open);
    std::u16string message = u"No matching ')' in:\r\n    ";
    if (quoted.size() <= quoted_length) {
        append_units(message, quoted);
    } else {
        // A quote of 61 units becomes 57 plus the three dots, 60 in all; one of exactly 60 stays
        // whole.
        append_units(message, quoted.substr(0, quoted_length - 3));
        message += u"...";
    }
    return message;
}

} // namespace

void log_unmatched(std::u16string_view text, std::size_t open) { AddError(unmatched_message(text, open)); }

void log_unmatched(std::string_view text, std::size_t open) { AddError(unmatched_message(text, open)); }

void NextToken(std::u16string_view& text, std::u16string_view& name, std::u16string_view& value)
{
    next_token(text, name, value);
}

void NextToken(std::string_view& text, std::string_view& name, std::string_view& value)
{
    next_token(text, name, value);
}

} // namespace vellum
