#pragma once

#include <string>

namespace vellum {

// Drops every CR and LF from a picture file's bytes, where they lie:
// records may be broken across lines anywhere, whatever the line endings.
void drop_line_breaks(std::string& bytes);

} // namespace vellum
