#pragma once

#include <filesystem>
#include <string>

#include "vellum/document/picture.h"

namespace vellum::cli {

// Throws UsageError, with the system's reason, when the file cannot be
// opened for reading or is a folder: one clear line instead of the
// picture's longer report of the same failure. Never waits: what is no
// regular file (a FIFO, a device) is left to the caller.
void require_readable(const std::filesystem::path& file);

// Loads the file into the picture and returns what the load left in the
// calling thread's error log, emptying the log. A failed load throws the
// raised Error, whose description holds the whole log.
std::u16string load_picture(vl_Picture& picture, const std::filesystem::path& file);

} // namespace vellum::cli
