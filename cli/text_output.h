#pragma once

#include <iosfwd>
#include <string_view>

namespace vellum::cli {

// Writes the library's text in UTF-8, each CR LF as a line break, and ends
// it with a line break; an empty text writes nothing.
void print_lines(std::ostream& out, std::u16string_view text);

} // namespace vellum::cli
