/*
 * Owns one C stream from a binary, truncating open to its close. A null file_ means nothing is
 * owned, the state left by a move or by write_and_close, and both the destructor and move
 * assignment test for it before closing.
 */
#include "vellum/canvas/output_file.h"

#include <cerrno>
#include <utility>

#include "vellum/tokens/error_codes.h"

namespace vellum {

OutputFile::OutputFile(const std::filesystem::path& path) : file_(std::fopen(path.c_str(), "wb"))
{
    if (file_ == nullptr)
        throw errors::file_error(errno);
}

OutputFile::OutputFile(OutputFile&& other) noexcept : file_(std::exchange(other.file_, nullptr)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept
{
    if (this != &other) {
        if (file_ != nullptr)
            std::fclose(file_);
        file_ = std::exchange(other.file_, nullptr);
    }
    return *this;
}

OutputFile::~OutputFile()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

void OutputFile::write_and_close(std::string_view bytes)
{
    // The file is gone after fclose whatever it answers, so it is let go first.
    std::FILE* file = std::exchange(file_, nullptr);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        // A short write may leave errno at 0, which becomes EIO. The value is read before fclose
        // can change it.
        const int error = errno != 0 ? errno : EIO;
        std::fclose(file);
        throw errors::file_error(error);
    }
    // Buffered bytes may be written out only now, so a full disk can show up here after a complete
    // fwrite.
    if (std::fclose(file) != 0)
        throw errors::file_error(errno);
}

} // namespace vellum
