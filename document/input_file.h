#pragma once

#include <string>

namespace vellum {

// A file open for reading; closed when the object goes, whatever happens.
class InputFile {
public:
    // Throws the file error of the failed open; a folder is refused.
    explicit InputFile(const std::string& path);
    ~InputFile();

    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Every byte from the current position to the end of the file.
    std::string read_all();

private:
    int descriptor_;
};

} // namespace vellum
