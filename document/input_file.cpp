#include "document/input_file.h"

#include <cerrno>
#include <cstdint>
#include <unistd.h>

#include "document/file_calls.h"
#include "tokens/error_codes.h"

namespace vellum {

InputFile::InputFile(const std::string& path)
{
    if (path.find('\0') != std::string::npos) {
        throw errors::file_name_with_nul_error();
    }
    file_calls::FileStatus status;
    // Checked before the open too, so that no device is ever opened.
    if (file_calls::file_status(path, status) == 0 && !status.regular) {
        throw status.folder ? errors::file_error(EISDIR) : errors::not_regular_file_error();
    }
    descriptor_ = file_calls::open_for_reading(path);
    if (descriptor_ < 0) {
        throw errors::file_error(errno);
    }
    if (file_calls::file_status(descriptor_, status) != 0 || status.folder || !status.regular) {
        const Error error = status.folder    ? errors::file_error(EISDIR)
                            : status.regular ? errors::file_error(errno)
                                             : errors::not_regular_file_error();
        ::close(descriptor_);
        throw error;
    }
    size_ = status.size;
}

InputFile::~InputFile() { ::close(descriptor_); }

std::string InputFile::read_all()
{
    // One byte more than the file held when it was opened, so that the
    // last read meets its end or shows that it has grown; what it has
    // grown by since is not read.
    if (size_ >= PTRDIFF_MAX) {
        throw errors::out_of_memory_error();
    }
    const auto expected = static_cast<size_t>(size_);
    std::string bytes;
    bytes.reserve(expected + 1);
    // Before the first touch: the text of a large picture is most of a
    // load's memory.
    file_calls::advise_huge_pages(bytes.data(), expected + 1);
    bytes.resize(expected + 1);
    size_t size = 0;
    while (size < bytes.size()) {
        const auto count = ::read(descriptor_, bytes.data() + size, bytes.size() - size);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            throw errors::file_error(errno);
        }
        if (count == 0) {
            break;
        }
        size += static_cast<size_t>(count);
    }
    if (size < expected) {
        throw errors::file_cut_short_error();
    }
    bytes.resize(expected);
    return bytes;
}

} // namespace vellum
