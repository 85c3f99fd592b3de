#include "document/file_calls.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace vellum::file_calls {

std::string resolved_path(const std::string& path)
{
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : path;
}

int check_writable(const std::string& path)
{
#if defined(__EMSCRIPTEN__)
    // One user and no set-user-id programs: the effective ids are the real
    // ones, and faccessat with AT_EACCESS aborts there in builds with
    // assertions.
    return ::access(path.c_str(), W_OK);
#else
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS);
#endif
}

int open_file(const std::string& path, int flags, int mode) { return ::open(path.c_str(), flags | O_CLOEXEC, mode); }

int file_mode(const std::string& path, unsigned& mode)
{
    struct stat status {};
    const int result = ::stat(path.c_str(), &status);
    mode = status.st_mode;
    return result;
}

int set_file_mode(int descriptor, unsigned mode) { return ::fchmod(descriptor, static_cast<mode_t>(mode)); }

int sync_file(int descriptor) { return ::fsync(descriptor); }

int replace_file(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()); }

int remove_file(const std::string& path) { return ::unlink(path.c_str()); }

bool is_path_separator(char c) { return c == '/'; }

} // namespace vellum::file_calls
