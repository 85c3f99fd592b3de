#include "document/input_file.h"

#include <algorithm>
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
    constexpr size_t chunk = 1 << 16;
    std::string bytes;
    struct stat status {};
    // One spare byte, so that a file of the size seen needs no second
    // buffer to find its end.
    const size_t expected = ::fstat(descriptor_, &status) == 0 && status.st_size > 0
        ? static_cast<size_t>(status.st_size) + 1
        : chunk;
    bytes.resize(expected);
    size_t size = 0;
    // Read to the end rather than to the size seen at the start: the file
    // may grow or shrink while it is read.
    for (;;) {
        if (size == bytes.size()) {
            bytes.resize(bytes.size() + std::max(chunk, bytes.size() / 2));
        }
        const ssize_t count = ::read(descriptor_, bytes.data() + size, bytes.size() - size);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            throw errors::file_error(errno);
        }
        if (count == 0) {
            bytes.resize(size);
            return bytes;
        }
        size += static_cast<size_t>(count);
    }
}

} // namespace vellum
