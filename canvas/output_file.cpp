#include "canvas/output_file.h"

#include <cerrno>
#include <utility>

#include "tokens/error_codes.h"

namespace vellum {

OutputFile::OutputFile(const std::filesystem::path& path)
    : file_(std::fopen(path.c_str(), "wb"))
{
    if (file_ == nullptr)
        throw errors::file_error(errno);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr))
    , write_errno_(other.write_errno_)
{
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept
{
    if (this != &other) {
        if (file_ != nullptr)
            std::fclose(file_);
        file_ = std::exchange(other.file_, nullptr);
        write_errno_ = other.write_errno_;
    }
    return *this;
}

OutputFile::~OutputFile()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

cairo_status_t OutputFile::write(void* closure, const unsigned char* data, unsigned int length)
{
    auto& self = *static_cast<OutputFile*>(closure);
    if (self.write_errno_ != 0)
        return CAIRO_STATUS_WRITE_ERROR;
    if (std::fwrite(data, 1, length, self.file_) != length) {
        self.write_errno_ = errno != 0 ? errno : EIO;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

void OutputFile::close()
{
    // The file is gone after fclose whatever it answers, so it is let go first.
    std::FILE* file = std::exchange(file_, nullptr);
    if (write_errno_ != 0) {
        std::fclose(file);
        throw errors::file_error(write_errno_);
    }
    if (std::fclose(file) != 0)
        throw errors::file_error(errno);
}

} // namespace vellum
