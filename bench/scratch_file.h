#pragma once

#include <string>

namespace vellum::bench {

// A file name of this process in /dev/shm when there is one (so that
// loads and saves are measured without the disk), else in the temp folder.
std::string scratch_path(const std::string& name);

// The whole file.
std::string file_bytes(const std::string& path);

} // namespace vellum::bench
