#include "document/replacing_file.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

#include "conversions/text.h"
#include "document/file_calls.h"
#include "tokens/error_codes.h"

namespace vellum {

namespace {

constexpr size_t buffer_size = 1 << 16;

std::string folder_of(const std::string& path)
{
    size_t end = path.size();
    while (end > 0 && !file_calls::is_path_separator(path[end - 1])) {
        --end;
    }
    return path.substr(0, end);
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

} // namespace

ReplacingFile::ReplacingFile(const std::string& path)
    : target_(file_calls::resolved_path(path))
{
    unsigned existing_mode = 0;
    const bool exists = file_calls::file_mode(target_, existing_mode) == 0;
    if (exists && S_ISDIR(existing_mode)) {
        throw errors::file_error(EISDIR);
    }
    // Refused where opening the file itself for writing would be refused.
    if (exists && file_calls::check_writable(target_) != 0) {
        throw_file_error();
    }
    if (exists && !S_ISREG(existing_mode)) {
        // A device or a pipe cannot be replaced: it is written to directly.
        descriptor_ = file_calls::open_file(target_, O_WRONLY | O_TRUNC);
        if (descriptor_ < 0) {
            throw_file_error();
        }
        buffer_.reserve(buffer_size);
        return;
    }
    // A new file gets the usual 0666 less the umask, as a plain create would.
    const unsigned mode = exists ? (existing_mode & 07777) : 0666;
    for (int attempt = 0; descriptor_ < 0; ++attempt) {
        temporary_ = folder_of(target_) + ".vellum-" + random_suffix() + ".tmp";
        descriptor_ = file_calls::open_file(temporary_, O_WRONLY | O_CREAT | O_EXCL, static_cast<int>(mode));
        if (descriptor_ < 0 && (errno != EEXIST || attempt == 100)) {
            throw_file_error();
        }
    }
    if (exists && file_calls::set_file_mode(descriptor_, mode) != 0) {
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
        file_calls::remove_file(temporary_);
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
    if (file_calls::sync_file(descriptor_) != 0) {
        throw_file_error();
    }
    const int descriptor = std::exchange(descriptor_, -1);
    if (::close(descriptor) != 0) {
        throw_file_error();
    }
    if (file_calls::replace_file(temporary_, target_) != 0) {
        throw_file_error();
    }
    temporary_.clear();
}

} // namespace vellum
