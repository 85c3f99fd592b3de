#pragma once

#include <cstdio>
#include <filesystem>

#include <cairo.h>

namespace vellum {

// A file opened for writing (created or emptied), fed by Cairo's stream
// writers. Move-only; the destructor closes the file and never throws.
class OutputFile {
public:
    // Throws the file error of the failed open.
    explicit OutputFile(const std::filesystem::path& path);
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // A cairo_write_func_t; closure is the OutputFile. A failed write is
    // reported to Cairo and its errno kept for write_errno().
    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length);

    // Flushes and closes; throws the file error of the first failed write or of the close.
    void close();

    // The errno of the first failed write, or 0.
    int write_errno() const noexcept { return write_errno_; }

private:
    std::FILE* file_;
    int write_errno_ = 0;
};

} // namespace vellum
