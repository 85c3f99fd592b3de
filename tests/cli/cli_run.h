#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace vellum::testing {

struct CommandResult {
    int status;
    std::string out;
    std::string err;

    bool operator==(const CommandResult&) const = default;
};

// How GoogleTest shows a result that differs from the one expected.
void PrintTo(const CommandResult& result, std::ostream* out);

// The vellum command line run in this process, its output caught.
CommandResult vellum_run(const std::vector<std::string>& words);
// A program run as a process (the built vellum command, say), its output caught.
CommandResult process_run(const std::string& program, const std::vector<std::string>& words);

// A file of these bytes in the program's scratch folder, named after the test and the tag.
std::filesystem::path written_file(const std::string& tag, std::string_view bytes);

} // namespace vellum::testing
