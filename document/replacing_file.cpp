#include "document/replacing_file.h"

#include <cerrno>
#include <fcntl.h>
#include <cstdlib>
#include <memory>
#include <random>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

#include "tokens/error_codes.h"
#include "tokens/text.h"

namespace vellum {

namespace {

constexpr size_t buffer_size = 1 << 16;

std::string folder_of(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string random_suffix()
{
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 12; ++i) {
        suffix += digits[generator() % 36];
    }
    return suffix;
}

void throw_file_error() { throw errors::file_error(errno); }

// The file that path names: through symbolic links, so that a link keeps
// pointing at the file it named. A path that names nothing yet stays as it is.
std::string resolved(const std::string& path)
{
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : path;
}

} // namespace

ReplacingFile::ReplacingFile(const std::string& path)
    : target_(resolved(path))
{
    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        throw errors::file_error(EISDIR);
    }
    // Refused where opening the file itself for writing would be refused.
    if (exists && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
        throw_file_error();
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device or a pipe cannot be replaced: it is written to directly.
        descriptor_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (descriptor_ < 0) {
            throw_file_error();
        }
        buffer_.reserve(buffer_size);
        return;
    }
    // A new file gets the usual 0666 less the umask, as a plain create would.
    const mode_t mode = exists ? (existing.st_mode & 07777) : 0666;
    for (int attempt = 0; descriptor_ < 0; ++attempt) {
        temporary_ = folder_of(target_) + ".vellum-" + random_suffix() + ".tmp";
        descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor_ < 0 && (errno != EEXIST || attempt == 100)) {
            throw_file_error();
        }
    }
    if (exists && ::fchmod(descriptor_, mode) != 0) {
        const int error = errno;
        discard();
        throw errors::file_error(error);
    }
    buffer_.reserve(buffer_size);
}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::discard() noexcept
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

void ReplacingFile::write(std::u16string_view text)
{
    append_latin1(buffer_, text);
    if (buffer_.size() >= buffer_size) {
        flush();
    }
}

void ReplacingFile::flush()
{
    size_t written = 0;
    while (written < buffer_.size()) {
        const ssize_t count = ::write(descriptor_, buffer_.data() + written, buffer_.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            throw_file_error();
        }
        written += static_cast<size_t>(count);
    }
    buffer_.clear();
}

void ReplacingFile::commit()
{
    flush();
    if (temporary_.empty()) {
        const int descriptor = std::exchange(descriptor_, -1);
        if (::close(descriptor) != 0) {
            throw_file_error();
        }
        return;
    }
    if (::fsync(descriptor_) != 0) {
        throw_file_error();
    }
    const int descriptor = std::exchange(descriptor_, -1);
    if (::close(descriptor) != 0) {
        throw_file_error();
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        throw_file_error();
    }
    temporary_.clear();
}

} // namespace vellum
