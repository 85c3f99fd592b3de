#pragma once

#include <iosfwd>
#include <string_view>

namespace vellum {
class Error;
}

namespace vellum::cli {

// Writes the library's text in UTF-8, each CR LF as a line break, and ends
// it with a line break; an empty text writes nothing.
void print_lines(std::ostream& out, std::u16string_view text);

// Writes a failure as one line, "vellum: " and its description. A raised
// error log ends in the failure's own message; the messages before it are
// printed first, as print_lines prints a load's messages.
void print_failure(std::ostream& out, const Error& error);

} // namespace vellum::cli
