#include "cli/text_output.h"

#include <ostream>

#include "conversions/text.h"

namespace vellum::cli {

void print_lines(std::ostream& out, std::u16string_view text)
{
    if (text.empty()) {
        return;
    }
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(u"\r\n", start);
        out << utf8_from_utf16(text.substr(start, end - start)) << '\n';
        if (end == std::u16string_view::npos) {
            return;
        }
        start = end + 2;
    }
}

} // namespace vellum::cli
