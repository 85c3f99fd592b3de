#include "document/replacing_file.h"

#include <cerrno>
#include <random>
#include <unistd.h>
#include <utility>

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

[[noreturn]] void throw_file_error() { throw errors::file_error(errno); }

// Makes name a free name in folder for the new file, through make, which
// fails with EEXIST when the name it is given is taken.
template <typename Make>
void take_free_name(const std::string& folder, std::string& name, Make make)
{
    for (int attempt = 0;; ++attempt) {
        name = folder + ".vellum-" + random_suffix() + ".tmp";
        if (make(name)) {
            return;
        }
        const int error = errno;
        name.clear();
        if (error != EEXIST || attempt == 100) {
            throw errors::file_error(error);
        }
    }
}

void write_all(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto count = ::write(descriptor, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            throw_file_error();
        }
        bytes.remove_prefix(static_cast<size_t>(count));
    }
}

void close_or_throw(int& descriptor)
{
    if (::close(std::exchange(descriptor, -1)) != 0) {
        throw_file_error();
    }
}

} // namespace

ReplacingFile::ReplacingFile(const std::string& path)
{
    if (path.find('\0') != std::string::npos) {
        throw errors::file_name_with_nul_error();
    }
    if (file_calls::saved_path(path, target_) != 0) {
        throw_file_error();
    }
    // Refused here rather than when the new file is put in place, so that
    // nothing is made for a name that can never be written.
    if (target_.empty()) {
        throw errors::file_error(ENOENT);
    }
    folder_ = folder_of(target_);
    const std::string folder = folder_.empty() ? "." : folder_;
    file_calls::FileStatus existing;
    target_exists_ = file_calls::file_status(target_, existing) == 0;
    if (!target_exists_) {
        if (errno != ENOENT) {
            throw_file_error();
        }
        file_calls::FileStatus parent;
        if (file_calls::file_status(folder, parent) != 0) {
            throw_file_error();
        }
        if (!parent.folder) {
            throw errors::file_error(ENOTDIR);
        }
    } else {
        if (existing.folder) {
            throw errors::file_error(EISDIR);
        }
        // Checked before the open too, so that no device is ever opened.
        if (!existing.regular) {
            throw errors::not_regular_file_error();
        }
        // Refused where opening the file itself for writing would be refused.
        target_descriptor_ = file_calls::open_for_writing(target_);
        if (target_descriptor_ < 0) {
            throw_file_error();
        }
        if (file_calls::file_status(target_descriptor_, existing) != 0 || !existing.regular) {
            const Error error = existing.regular ? errors::file_error(errno) : errors::not_regular_file_error();
            discard();
            throw error;
        }
    }
    buffer_.reserve(buffer_size);
    // A new file would split the hard links.
    if (target_exists_ && existing.links > 1) {
        return;
    }
    // A new target gets the usual 0666 less the umask, as a plain create
    // would. A file that replaces one is made with the target's permission
    // bits where it has no name, as only those who may look into this
    // process can reach it, and private where it has a name, until it has
    // the target's owner and mode.
    const unsigned new_mode = 0666;
    descriptor_ = file_calls::create_unnamed(folder, target_exists_ ? existing.mode & 0777 : new_mode);
    if (descriptor_ < 0 && errno == EOPNOTSUPP) {
        try {
            take_free_name(folder_, temporary_, [&](const std::string& name) {
                descriptor_ = file_calls::create_file(name, target_exists_ ? 0600 : new_mode);
                return descriptor_ >= 0;
            });
        } catch (const Error&) {
            // A folder that takes no new files leaves the target to be written in place.
            if (target_exists_) {
                return;
            }
            throw;
        }
    }
    if (descriptor_ < 0) {
        if (target_exists_) {
            return;
        }
        throw_file_error();
    }
    if (target_exists_) {
        take_owner_and_mode(existing);
    }
}

void ReplacingFile::take_owner_and_mode(const file_calls::FileStatus& existing)
{
    // The umask, the folder's group and the system's rules for set-id bits
    // may have made the new file otherwise; where they did not, as mostly,
    // nothing needs setting.
    file_calls::FileStatus made;
    if (file_calls::file_status(descriptor_, made) != 0) {
        const int error = errno;
        discard();
        throw errors::file_error(error);
    }
    // Only one who may give the file away may replace it with a new one.
    const bool same_owner = made.owner == existing.owner && made.group == existing.group;
    if (!same_owner && file_calls::set_file_owner(descriptor_, existing.owner, existing.group) != 0) {
        ::close(std::exchange(descriptor_, -1));
        if (!temporary_.empty()) {
            file_calls::remove_file(temporary_);
            temporary_.clear();
        }
        return;
    }
    // After the owner, whose change clears the set-user-id and set-group-id bits.
    if ((!same_owner || made.mode != existing.mode) && file_calls::set_file_mode(descriptor_, existing.mode) != 0) {
        const int error = errno;
        discard();
        throw errors::file_error(error);
    }
    ::close(std::exchange(target_descriptor_, -1));
}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::discard() noexcept
{
    for (int* descriptor : {&descriptor_, &target_descriptor_}) {
        if (*descriptor >= 0) {
            ::close(std::exchange(*descriptor, -1));
        }
    }
    if (!temporary_.empty()) {
        file_calls::remove_file(temporary_);
        temporary_.clear();
    }
}

void ReplacingFile::write_bytes(std::string_view bytes)
{
    buffer_ += bytes;
    // Written in place, the target is left alone until the whole text is here.
    if (descriptor_ >= 0 && buffer_.size() >= buffer_size) {
        flush();
    }
}

void ReplacingFile::flush()
{
    write_all(descriptor_, buffer_);
    buffer_.clear();
}

void ReplacingFile::commit()
{
    if (descriptor_ < 0) {
        write_in_place();
        return;
    }
    flush();
    if (file_calls::sync_file(descriptor_) != 0) {
        throw_file_error();
    }
    put_new_file_in_place();
    if (file_calls::sync_folder(folder_.empty() ? "." : folder_) != 0) {
        throw_file_error();
    }
}

void ReplacingFile::put_new_file_in_place()
{
    if (temporary_.empty()) {
        if (!target_exists_ && file_calls::link_unnamed(descriptor_, target_) == 0) {
            close_or_throw(descriptor_);
            return;
        }
        // A link cannot replace a file, so an unnamed file that is to
        // replace one takes a name of its own first, for a moment.
        if (!target_exists_ && errno != EEXIST) {
            throw_file_error();
        }
        take_free_name(folder_, temporary_,
            [&](const std::string& name) { return file_calls::link_unnamed(descriptor_, name) == 0; });
    }
    close_or_throw(descriptor_);
    if (file_calls::replace_file(temporary_, target_) != 0) {
        throw_file_error();
    }
    temporary_.clear();
}

void ReplacingFile::write_in_place()
{
    // As opening the file for writing would: emptied, then written.
    if (file_calls::set_file_size(target_descriptor_, 0) != 0) {
        throw_file_error();
    }
    write_all(target_descriptor_, buffer_);
    buffer_.clear();
    if (file_calls::sync_file(target_descriptor_) != 0) {
        throw_file_error();
    }
    close_or_throw(target_descriptor_);
}

} // namespace vellum
