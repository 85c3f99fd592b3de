#include "vellum/files/native_calls.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#if !defined(__EMSCRIPTEN__)
#include <sys/xattr.h>
#endif
#include <unistd.h>

namespace vellum::files {

namespace {

FileStatus status_of(const struct stat& status)
{
    return {S_ISDIR(status.st_mode), S_ISREG(status.st_mode), S_ISLNK(status.st_mode),
        static_cast<unsigned>(status.st_mode & 07777), static_cast<unsigned long>(status.st_nlink), status.st_uid,
        status.st_gid, static_cast<long long>(status.st_size), static_cast<unsigned long long>(status.st_dev),
        static_cast<unsigned long long>(status.st_ino)};
}

std::string descriptor_path(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

#if !defined(__EMSCRIPTEN__)
// Asks for the size first, then reads; a list that grew between asks again.
template <typename Get>
int sized_read(std::string& out, Get get)
{
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) {
            return -1;
        }
        out.resize(static_cast<size_t>(size));
        const ssize_t got = get(out.data(), out.size());
        if (got >= 0) {
            out.resize(static_cast<size_t>(got));
            return 0;
        }
        if (errno != ERANGE) {
            return -1;
        }
    }
}
#endif

} // namespace

namespace native {

int file_status(const std::string& path, FileStatus& status)
{
    struct stat found {};
    const int result = ::stat(path.c_str(), &found);
    status = status_of(found);
    return result;
}

int link_status(const std::string& path, FileStatus& status)
{
    struct stat found {};
    const int result = ::lstat(path.c_str(), &found);
    status = status_of(found);
    return result;
}

int descriptor_status(int descriptor, FileStatus& status)
{
    struct stat found {};
    const int result = ::fstat(descriptor, &found);
    status = status_of(found);
    return result;
}

int read_link(const std::string& path, std::string& text)
{
    text.resize(PATH_MAX);
    const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
    if (length < 0) {
        return -1;
    }
    text.resize(static_cast<size_t>(length));
    return 0;
}

int open_for_reading(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

int open_for_writing(const std::string& path)
{
    constexpr int flags = O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;
    const int descriptor = ::open(path.c_str(), O_RDWR | flags);
    if (descriptor < 0 && errno == EACCES) {
        return ::open(path.c_str(), O_WRONLY | flags);
    }
    return descriptor;
}

int create_file(const std::string& path, unsigned mode)
{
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

int lock_file(int descriptor, bool exclusive)
{
    int result = 0;
    while ((result = ::flock(descriptor, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB)) != 0 && errno == EINTR) {}
    return result;
}

long long read_bytes(int descriptor, char* bytes, std::size_t size) { return ::read(descriptor, bytes, size); }

long long write_bytes(int descriptor, const char* bytes, std::size_t size) { return ::write(descriptor, bytes, size); }

int rewind_file(int descriptor) { return ::lseek(descriptor, 0, SEEK_SET) == 0 ? 0 : -1; }

int set_file_owner(int descriptor, unsigned owner, unsigned group)
{
    return ::fchown(descriptor, static_cast<uid_t>(owner), static_cast<gid_t>(group));
}

int set_file_mode(int descriptor, unsigned mode) { return ::fchmod(descriptor, static_cast<mode_t>(mode)); }

int set_file_size(int descriptor, long long size) { return ::ftruncate(descriptor, static_cast<off_t>(size)); }

// The browser's file systems keep none: no_attributes.cpp.
#if !defined(__EMSCRIPTEN__)
int list_attributes(int descriptor, std::string& names)
{
    return sized_read(names, [&](char* list, size_t size) { return ::flistxattr(descriptor, list, size); });
}

int get_attribute(int descriptor, const std::string& name, std::string& value)
{
    return sized_read(value,
        [&](char* data, size_t size) { return ::fgetxattr(descriptor, name.c_str(), data, size); });
}

int set_attribute(int descriptor, const std::string& name, const std::string& value)
{
    return ::fsetxattr(descriptor, name.c_str(), value.data(), value.size(), 0);
}
#endif

int sync_file(int descriptor) { return ::fsync(descriptor); }

int sync_folder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return -1;
    }
    const int result = ::fsync(descriptor);
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return result;
}

int replace_file(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); }

int remove_file(const std::string& path) { return ::unlink(path.c_str()); }

int close_file(int descriptor) { return ::close(descriptor); }

unsigned effective_user() { return ::geteuid(); }

} // namespace native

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

} // namespace vellum::files
