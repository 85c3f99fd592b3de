#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace vellum {

// A file opened for writing (created or emptied). Move-only; the destructor
// closes the file and never throws.
class OutputFile {
public:
    // Throws the file error of the failed open.
    explicit OutputFile(const std::filesystem::path& path);
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Writes the bytes, flushes and closes; throws the file error of the
    // failed write or close.
    void write_and_close(std::string_view bytes);

private:
    std::FILE* file_;
};

} // namespace vellum
