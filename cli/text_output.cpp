/*
 * Prints the library's UTF-16 text, whose lines are separated by CR LF, to a UTF-8 stream.
 * Ordinary messages keep their line structure, while a failure is folded into a single line. A
 * raised log needs both: it is split from its end, the earlier messages go through print_lines,
 * and the rest becomes the failure line.
 */
#include "vellum/cli/text_output.h"

#include <ostream>
#include <string>

#include "vellum/conversions/text.h"
#include "vellum/tokens/error.h"
#include "vellum/tokens/error_codes.h"

namespace vellum::cli {

namespace {

// The text on one line: each CR LF as ": ", any other CR or LF as a space.
std::string on_one_line(std::u16string_view text)
{
    std::u16string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // compare stops at the end of the text, so a final lone CR is no match and becomes a
        // space.
        if (text.compare(i, 2, u"\r\n") == 0) {
            line += u": ";
            ++i;
        } else {
            line += text[i] == u'\r' || text[i] == u'\n' ? u' ' : text[i];
        }
    }
    return utf8_from_utf16(line);
}

} // namespace

void print_lines(std::ostream& out, std::u16string_view text)
{
    if (text.empty()) {
        return;
    }
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(u"\r\n", start);
        // At the last line end is npos, and substr cuts the oversized count to what remains. Text
        // ending in CR LF therefore prints a final blank line.
        out << utf8_from_utf16(text.substr(start, end - start)) << '\n';
        if (end == std::u16string_view::npos) {
            return;
        }
        start = end + 2;
    }
}

void print_failure(std::ostream& out, const Error& error)
{
    std::u16string_view failure = error.description();
    if (error.number() == errors::raised_log) {
        // The failure's message is "Error " and its step, CR LF, and its description.
        const std::size_t description_break = failure.rfind(u"\r\n");
        // A break at 0 has nothing before it, and subtracting 1 would wrap round to search the
        // whole text. In "note CR LF Error 3 CR LF bad" the breaks are at 13 and 4, so "note" is
        // printed first and then "vellum: Error 3: bad".
        const std::size_t message_break = description_break == 0 || description_break == std::u16string_view::npos
                                              ? std::u16string_view::npos
                                              : failure.rfind(u"\r\n", description_break - 1);
        if (message_break != std::u16string_view::npos) {
            print_lines(out, failure.substr(0, message_break));
            failure.remove_prefix(message_break + 2);
        }
    }
    out << "vellum: " << (failure.empty() ? std::string("failed") : on_one_line(failure)) << '\n';
}

} // namespace vellum::cli
