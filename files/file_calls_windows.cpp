#include "vellum/files/native_calls.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>

#include "vellum/conversions/text.h"

namespace vellum::files {

namespace {

std::wstring wide_path(const std::string& path)
{
    const std::u16string text = utf16_from_utf8(path);
    return std::wstring(text.begin(), text.end());
}

// errno for the Win32 error of a call that, unlike the C runtime's, does not set it.
int errno_from_system(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    default:
        return EIO;
    }
}

// The runtime numbers no files (its device of an open file is the
// descriptor's), so every file has the same device and number 0.
FileStatus status_of(const struct _stat64& status)
{
    return {(status.st_mode & _S_IFMT) == _S_IFDIR, (status.st_mode & _S_IFMT) == _S_IFREG, false,
        static_cast<unsigned>(status.st_mode & 0777), 1, 0, 0, static_cast<long long>(status.st_size), 0, 0};
}

} // namespace

namespace native {

int file_status(const std::string& path, FileStatus& status)
{
    // The runtime finds no folder named with a separator at its end, except
    // a root such as C:\ itself.
    std::string name = path;
    while (name.size() > 1 && (name.back() == '\\' || name.back() == '/') && name[name.size() - 2] != ':') {
        name.pop_back();
    }
    struct _stat64 found {};
    const int result = ::_wstat64(wide_path(name).c_str(), &found);
    status = status_of(found);
    return result;
}

// Paths hold no links here that a save would need to follow.
int link_status(const std::string& path, FileStatus& status) { return file_status(path, status); }

int descriptor_status(int descriptor, FileStatus& status)
{
    struct _stat64 found {};
    const int result = ::_fstat64(descriptor, &found);
    status = status_of(found);
    return result;
}

int read_link(const std::string&, std::string&)
{
    errno = EINVAL;
    return -1;
}

int open_for_reading(const std::string& path)
{
    return ::_wopen(wide_path(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int open_for_writing(const std::string& path)
{
    const std::wstring name = wide_path(path);
    const int descriptor = ::_wopen(name.c_str(), _O_RDWR | _O_BINARY | _O_NOINHERIT);
    if (descriptor < 0 && errno == EACCES) {
        return ::_wopen(name.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    }
    return descriptor;
}

int create_file(const std::string& path, unsigned mode)
{
    // Only the write bit means anything here: without it the file is read-only.
    return ::_wopen(wide_path(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
        (mode & 0200) != 0 ? _S_IREAD | _S_IWRITE : _S_IREAD);
}

int create_unnamed(const std::string&, unsigned)
{
    errno = EOPNOTSUPP;
    return -1;
}

int link_unnamed(int, const std::string&)
{
    errno = EOPNOTSUPP;
    return -1;
}

int lock_file(int, bool) { return 0; }

long long read_bytes(int descriptor, char* bytes, std::size_t size)
{
    return ::_read(descriptor, bytes, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}

long long write_bytes(int descriptor, const char* bytes, std::size_t size)
{
    return ::_write(descriptor, bytes, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}

int rewind_file(int descriptor) { return ::_lseeki64(descriptor, 0, SEEK_SET) == 0 ? 0 : -1; }

int set_file_owner(int, unsigned, unsigned) { return 0; }

int set_file_mode(int, unsigned) { return 0; }

int set_file_size(int descriptor, long long size)
{
    const errno_t error = ::_chsize_s(descriptor, size);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

int sync_file(int descriptor) { return ::_commit(descriptor); }

int sync_folder(const std::string&) { return 0; }

int replace_file(const std::string& from, const std::string& to)
{
    if (::MoveFileExW(wide_path(from).c_str(), wide_path(to).c_str(),
            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return 0;
    }
    errno = errno_from_system(::GetLastError());
    return -1;
}

int remove_file(const std::string& path) { return ::_wunlink(wide_path(path).c_str()); }

int close_file(int descriptor) { return ::_close(descriptor); }

unsigned effective_user() { return 0; }

} // namespace native

// Large pages on Windows need a privilege that a host seldom has.
void advise_huge_pages(void*, std::size_t) noexcept {}

bool is_path_separator(char c) { return c == '\\' || c == '/' || c == ':'; }

} // namespace vellum::files
