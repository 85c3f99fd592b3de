#pragma once

// The small steps that the saves are made of, each giving a result at the
// writing step.

#include <string>
#include <string_view>

#include "vellum/files/file_calls.h"
#include "vellum/files/file_result.h"

namespace vellum::files {

// A name for a new file in folder (empty for the current one), ".vellum-"
// and twelve random letters and digits, ".tmp": free mostly, and told
// apart from every other file at a glance.
std::string temporary_name(const std::string& folder);
// Writes all of bytes at the file's position.
FileResult write_all(const FileCalls& calls, int descriptor, std::string_view bytes);
// Reads the file open at descriptor from its start to its end.
FileResult read_from_start(const FileCalls& calls, int descriptor, std::string& bytes);
// Closes descriptor, which is -1 afterwards whatever the result.
FileResult close_file(const FileCalls& calls, int& descriptor);
// Gives the file open at to every extended attribute of the file open at
// from (a POSIX access list is one); fails at the first that cannot be
// read or written.
FileResult copy_attributes(const FileCalls& calls, int from, int to);

} // namespace vellum::files
