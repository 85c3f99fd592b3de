#pragma once

#include <string>

namespace vellum {

// A regular file open for reading; closed when the object goes, whatever
// happens.
class InputFile {
public:
    // Throws the file error of the failed open; a folder, device, pipe or
    // socket is refused.
    explicit InputFile(const std::string& path);
    ~InputFile();

    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The bytes that the file held when it was opened, as many as its size
    // then; throws the file error of a failed read, or when the file has
    // become shorter since.
    std::string read_all();

private:
    int descriptor_ = -1;
    long long size_ = 0;
};

} // namespace vellum
