/*
 * Carries out file operations on Windows through the C runtime's wide-character calls and, for
 * renaming, the Win32 API. A UTF-8 path goes through wide_path just before the call that takes it.
 * A failed system call ends as -1 with errno set: the runtime sets it itself, while replace_file
 * translates the Win32 error.
 */
#include "document/file_calls.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "conversions/text.h"

namespace vellum::file_calls {

namespace {

std::wstring wide_path(const std::string& path)
{
    const std::u16string text = utf16_from_utf8(path);
    // One code unit becomes one wchar_t, 16 bits wide on Windows, so a surrogate pair stays two
    // units.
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

} // namespace

std::string resolved_path(const std::string& path) { return path; }

int check_writable(const std::string& path) { return ::_waccess(wide_path(path).c_str(), 2); }

int open_file(const std::string& path, int flags, int mode)
{
    return ::_wopen(wide_path(path).c_str(), flags | _O_BINARY | _O_NOINHERIT, mode);
}

int file_mode(const std::string& path, unsigned& mode)
{
    struct _stat64 status {};
    const int result = ::_wstat64(wide_path(path).c_str(), &status);
    mode = status.st_mode;
    return result;
}

int set_file_mode(int, unsigned) { return 0; }

int sync_file(int descriptor) { return ::_commit(descriptor); }

int replace_file(const std::string& from, const std::string& to)
{
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails, so both paths must lie on the
    // same one.
    if (::MoveFileExW(wide_path(from).c_str(), wide_path(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return 0;
    }
    errno = errno_from_system(::GetLastError());
    return -1;
}

int remove_file(const std::string& path) { return ::_wunlink(wide_path(path).c_str()); }

// The colon counts because in C:name.txt the folder part is C: with no slash after it.
bool is_path_separator(char c) { return c == '\\' || c == '/' || c == ':'; }

} // namespace vellum::file_calls
