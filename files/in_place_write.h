#pragma once

#include <string>
#include <string_view>

#include "vellum/files/file_calls.h"
#include "vellum/files/file_result.h"

namespace vellum::files {

// The name of the copy of path's old text that a write in place keeps
// beside it: ".NAME.vellum-backup" in the same folder.
std::string backup_copy_name(const std::string& path);

// Writes text over the regular file path, open at descriptor (for reading
// and writing, under its exclusive lock), whose status is existing, so
// that whatever happens the file holds its old text or the new one, or its
// backup copy holds the old: a whole copy of the old text, synced, first
// gets its name beside the file (with the file's owner and mode where the
// system allows, else private), then the text is written from the start,
// the file cut to its length and synced, and the copy removed. On a
// failure the old text is written back and the copy removed; where even
// that fails the copy stays, named in the result. A copy that a killed
// save left is the old text; it is kept, never made again, until a write
// succeeds. Where no copy can be made (no room, a folder that takes no new
// files) the file is not touched.
FileResult write_in_place(const FileCalls& calls, const std::string& path, int descriptor, const FileStatus& existing,
    std::string_view text);

} // namespace vellum::files
