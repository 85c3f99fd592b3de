#include "document/input_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/file_calls.h"
#include "tokens/error_codes.h"

namespace vellum {

InputFile::InputFile(const std::string& path)
    : descriptor_(file_calls::open_file(path, O_RDONLY))
{
    if (descriptor_ < 0) {
        throw errors::file_error(errno);
    }
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0 || S_ISDIR(status.st_mode)) {
        const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
        ::close(descriptor_);
        throw errors::file_error(error);
    }
}

InputFile::~InputFile() { ::close(descriptor_); }

std::string InputFile::read_all()
{
    std::string bytes;
    struct stat status {};
    if (::fstat(descriptor_, &status) == 0 && status.st_size > 0) {
        bytes.reserve(static_cast<size_t>(status.st_size));
    }
    // Read to the end rather than to the size seen at the start: the file
    // may grow or shrink while it is read.
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(descriptor_, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            throw errors::file_error(errno);
        }
        if (count == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<size_t>(count));
    }
}

} // namespace vellum
