/*
 * Builds scratch paths whose process id keeps runs going at the same time off each other's files,
 * and reads files back as raw bytes; nothing here creates or deletes a file.
 */
#include "bench/scratch_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace vellum::bench {

std::string scratch_path(const std::string& name)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    return (folder / ("vellum-bench-" + std::to_string(::getpid()) + "-" + name)).string();
}

std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace vellum::bench
