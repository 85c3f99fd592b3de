#include "document/file_calls.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellum::file_calls {

namespace {

// As many links as the system follows before it reports a loop.
constexpr int most_links_followed = 40;

// Fields are filled in the order of FileStatus. The mask 07777 drops the file type from the mode:
// 0100644 becomes 0644.
FileStatus status_of(const struct stat& status)
{
    return {S_ISDIR(status.st_mode), S_ISREG(status.st_mode), static_cast<unsigned>(status.st_mode & 07777),
        static_cast<unsigned long>(status.st_nlink), status.st_uid, status.st_gid,
        static_cast<long long>(status.st_size)};
}

// The text of the link at path, or nothing when path is no link.
bool read_link(const std::string& path, std::string& text)
{
    text.resize(PATH_MAX);
    // readlink writes no terminating null and returns the length, so the text is cut to that
    // length below.
    const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
    if (length < 0) {
        return false;
    }
    text.resize(static_cast<size_t>(length));
    return true;
}

std::string descriptor_path(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

} // namespace

int saved_path(const std::string& path, std::string& target)
{
    // A path that is no link, or names nothing, is the file itself however
    // its folders are spelt: one call for what is saved mostly.
    target = path;
    std::string link;
    if (!read_link(path, link)) {
        return 0;
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
        if (real == nullptr) {
            return -1;
        }
        target = real.get();
        return 0;
    }
    if (errno != ENOENT) {
        return -1;
    }
    // A link to nothing: its target is what a save creates.
    for (int followed = 0; followed < most_links_followed; ++followed) {
        if (!read_link(target, link)) {
            return 0;
        }
        if (!link.empty() && link.front() == '/') {
            target = link;
        } else {
            target.erase(target.find_last_of('/') + 1);
            target += link;
        }
    }
    errno = ELOOP;
    return -1;
}

int file_status(const std::string& path, FileStatus& status)
{
    // Zeroed first, so that status gets defined values even when stat fails.
    struct stat found {};
    const int result = ::stat(path.c_str(), &found);
    status = status_of(found);
    return result;
}

int file_status(int descriptor, FileStatus& status)
{
    struct stat found {};
    const int result = ::fstat(descriptor, &found);
    status = status_of(found);
    return result;
}

int open_for_reading(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

int open_for_writing(const std::string& path)
{
    return ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

int create_file(const std::string& path, unsigned mode)
{
    // O_EXCL makes the check and the creation one step, and refuses a symbolic link at path even
    // when it dangles. The process's umask can still take bits from mode.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
}

int create_unnamed(const std::string& folder, unsigned mode)
{
    // The file gets its name through /proc unless the process may link a
    // descriptor itself; without /proc it could never have one. Looked for
    // once: /proc stays where it is while the process runs.
    static const bool has_descriptor_names = ::access("/proc/self/fd", X_OK) == 0;
    if (!has_descriptor_names) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const int descriptor = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(mode));
    // A kernel older than O_TMPFILE takes it for O_DIRECTORY and refuses to write a folder.
    if (descriptor < 0 && (errno == EISDIR || errno == EINVAL)) {
        errno = EOPNOTSUPP;
    }
    return descriptor;
}

int link_unnamed(int descriptor, const std::string& path)
{
    // Linking the descriptor itself spares the lookup of its name under
    // /proc, but takes the capability to find files by descriptor; without
    // it the system answers ENOENT, and the process then keeps to /proc.
    static std::atomic<bool> may_link_descriptors{true};
    if (may_link_descriptors.load(std::memory_order_relaxed)) {
        if (::linkat(descriptor, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) {
            return 0;
        }
        if (errno != ENOENT) {
            return -1;
        }
        may_link_descriptors.store(false, std::memory_order_relaxed);
    }
    return ::linkat(AT_FDCWD, descriptor_path(descriptor).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
}

int set_file_owner(int descriptor, unsigned owner, unsigned group)
{
    return ::fchown(descriptor, static_cast<uid_t>(owner), static_cast<gid_t>(group));
}

int set_file_mode(int descriptor, unsigned mode) { return ::fchmod(descriptor, static_cast<mode_t>(mode)); }

int set_file_size(int descriptor, long long size) { return ::ftruncate(descriptor, static_cast<off_t>(size)); }

int sync_file(int descriptor) { return ::fsync(descriptor); }

int sync_folder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return -1;
    }
    const int result = ::fsync(descriptor);
    // close may change errno, so the error of fsync is kept across it.
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return result;
}

int replace_file(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()); }

int remove_file(const std::string& path) { return ::unlink(path.c_str()); }

void advise_huge_pages([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t size) noexcept
{
#if defined(MADV_HUGEPAGE)
    // Only the whole huge pages inside the buffer: a small buffer makes no
    // call, and the memory beside it keeps the pages it has.
    constexpr std::uintptr_t huge_page = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t first = (start + huge_page - 1) & ~(huge_page - 1);
    const std::uintptr_t last = (start + size) & ~(huge_page - 1);
    if (first < last) {
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#endif
}

bool is_path_separator(char c) { return c == '/'; }

} // namespace vellum::file_calls
