#include "vellum/files/input_file.h"

#include <cerrno>
#include <cstdint>

#include "vellum/files/file_lock.h"

namespace vellum::files {

InputFile::~InputFile()
{
    if (descriptor_ >= 0) {
        calls_.close_file(descriptor_);
    }
}

FileResult InputFile::open(const std::string& path)
{
    if (path.find('\0') != std::string::npos) {
        return refused(Refusal::name_with_nul);
    }
    FileStatus status;
    // Checked before the open too, so that no device is ever opened.
    if (calls_.file_status(path, status) == 0 && !status.regular) {
        if (status.folder) {
            errno = EISDIR;
            return system_failure(Step::opening);
        }
        return refused(Refusal::not_regular);
    }
    descriptor_ = calls_.open_for_reading(path);
    if (descriptor_ < 0) {
        return system_failure(Step::opening);
    }
    if (calls_.descriptor_status(descriptor_, status) != 0) {
        return system_failure(Step::opening);
    }
    if (status.folder) {
        errno = EISDIR;
        return system_failure(Step::opening);
    }
    if (!status.regular) {
        return refused(Refusal::not_regular);
    }
    size_ = status.size;
    const FileResult locked = lock_within_seconds(calls_, descriptor_, false);
    if (locked.failed()) {
        return locked;
    }
    // A save in place may have changed the size before the lock was had.
    if (calls_.descriptor_status(descriptor_, status) != 0) {
        return system_failure(Step::opening);
    }
    size_ = status.size;
    return {};
}

FileResult InputFile::read_all(std::string& bytes)
{
    // One byte more than the file held when it was opened, so that the
    // last read meets its end or shows that it has grown; what it has
    // grown by since is not read.
    if (size_ >= PTRDIFF_MAX) {
        errno = ENOMEM;
        return system_failure(Step::reading);
    }
    const auto expected = static_cast<size_t>(size_);
    bytes.clear();
    bytes.reserve(expected + 1);
    // Before the first touch: the text of a large picture is most of a
    // load's memory.
    advise_huge_pages(bytes.data(), expected + 1);
    bytes.resize(expected + 1);
    size_t size = 0;
    while (size < bytes.size()) {
        const auto count = calls_.read_bytes(descriptor_, bytes.data() + size, bytes.size() - size);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return system_failure(Step::reading);
        }
        if (count == 0) {
            break;
        }
        size += static_cast<size_t>(count);
    }
    if (size < expected) {
        return refused(Refusal::cut_short, Step::reading);
    }
    bytes.resize(expected);
    return {};
}

} // namespace vellum::files
