#include "vellum/files/replacing_file.h"

#include <cerrno>
#include <utility>

#include "vellum/files/file_lock.h"
#include "vellum/files/file_writes.h"
#include "vellum/files/in_place_write.h"
#include "vellum/files/saved_path.h"

namespace vellum::files {

namespace {

constexpr size_t buffer_size = 1 << 16;

// As many times as a save opens a target again that another save replaced
// while it waited for the lock.
constexpr int most_opens = 10;

FileResult failure_with(int error, Step step = Step::opening)
{
    errno = error;
    return system_failure(step);
}

bool same_file(const FileStatus& one, const FileStatus& other)
{
    return one.device == other.device && one.inode == other.inode;
}

// Makes name a free name in folder for the new file, through make, which
// fails with EEXIST when the name it is given is taken.
template <typename Make>
FileResult take_free_name(const std::string& folder, std::string& name, Step step, Make make)
{
    for (int attempt = 0;; ++attempt) {
        name = temporary_name(folder);
        if (make(name)) {
            return {};
        }
        const int error = errno;
        name.clear();
        if (error != EEXIST || attempt == 100) {
            return failure_with(error, step);
        }
    }
}

} // namespace

FileResult ReplacingFile::open(const std::string& path, unsigned new_mode)
{
    if (path.find('\0') != std::string::npos) {
        return refused(Refusal::name_with_nul);
    }
    if (FileResult followed = saved_path(calls_, path, target_); followed.failed()) {
        return followed;
    }
    // Refused here rather than when the new file is put in place, so that
    // nothing is made for a name that can never be written.
    if (target_.empty()) {
        return failure_with(ENOENT);
    }
    folder_ = folder_of(target_);
    const std::string folder = folder_.empty() ? "." : folder_;
    FileStatus parent;
    if (calls_.file_status(folder, parent) != 0) {
        return system_failure(Step::opening);
    }
    if (!parent.folder) {
        return failure_with(ENOTDIR);
    }
    FileStatus existing;
    if (FileResult opened = open_target(parent, existing); opened.failed()) {
        discard();
        return opened;
    }
    buffer_.reserve(buffer_size);
    // A new file would split the hard links.
    if (target_exists_ && existing.links > 1) {
        return {};
    }
    return create_new_file(folder, existing, new_mode);
}

FileResult ReplacingFile::open_target(const FileStatus& folder, FileStatus& existing)
{
    for (int opens = 0; opens < most_opens; ++opens) {
        target_exists_ = calls_.file_status(target_, existing) == 0;
        if (!target_exists_) {
            return errno == ENOENT ? FileResult{} : system_failure(Step::opening);
        }
        if (existing.folder) {
            return failure_with(EISDIR);
        }
        // Checked before the open too, so that no device is ever opened.
        if (!existing.regular) {
            return refused(Refusal::not_regular);
        }
        // Refused where opening the file itself for writing would be refused.
        target_descriptor_ = calls_.open_for_writing(target_);
        if (target_descriptor_ < 0) {
            return system_failure(Step::opening);
        }
        if (calls_.descriptor_status(target_descriptor_, existing) != 0) {
            return system_failure(Step::opening);
        }
        if (!existing.regular) {
            return refused(Refusal::not_regular);
        }
        if (!trusted_in(calls_, existing.owner, folder)) {
            return refused(Refusal::others_file_in_shared_folder);
        }
        if (FileResult locked = lock_within_seconds(calls_, target_descriptor_, true); locked.failed()) {
            return locked;
        }
        // Another save may have put a new file in this one's place while
        // this one waited; the file that the name names now is the target.
        FileStatus named;
        if (calls_.file_status(target_, named) == 0 && same_file(named, existing)) {
            existing_ = existing;
            return {};
        }
        if (FileResult closed = close_file(calls_, target_descriptor_); closed.failed()) {
            closed.step = Step::opening;
            return closed;
        }
    }
    return refused(Refusal::locked);
}

FileResult ReplacingFile::create_new_file(const std::string& folder, const FileStatus& existing, unsigned new_mode)
{
    // A file that replaces one is made with the target's permission bits
    // where it has no name, as only those who may look into this process
    // can reach it, and private where it has a name, until it has the
    // target's owner and mode.
    descriptor_ = calls_.create_unnamed(folder, target_exists_ ? existing.mode & 0777 : new_mode);
    if (descriptor_ < 0 && errno == EOPNOTSUPP) {
        const FileResult named = take_free_name(folder_, temporary_, Step::opening, [&](const std::string& name) {
            descriptor_ = calls_.create_file(name, target_exists_ ? 0600 : new_mode);
            return descriptor_ >= 0;
        });
        // A folder that takes no new files leaves the target to be written in place.
        if (named.failed()) {
            return target_exists_ ? FileResult{} : named;
        }
    }
    if (descriptor_ < 0) {
        if (target_exists_) {
            return {};
        }
        return system_failure(Step::opening);
    }
    if (!target_exists_) {
        return {};
    }
    if (FileResult taken = take_what_the_target_is(existing); taken.failed()) {
        discard();
        return taken;
    }
    return {};
}

FileResult ReplacingFile::take_what_the_target_is(const FileStatus& existing)
{
    // The umask, the folder's group and the system's rules for set-id bits
    // may have made the new file otherwise; where they did not, as mostly,
    // nothing needs setting.
    FileStatus made;
    if (calls_.descriptor_status(descriptor_, made) != 0) {
        return system_failure(Step::opening);
    }
    // Only one who may give the file away may replace it with a new one.
    const bool same_owner = made.owner == existing.owner && made.group == existing.group;
    if (!same_owner && calls_.set_file_owner(descriptor_, existing.owner, existing.group) != 0) {
        give_up_new_file();
        return {};
    }
    // After the owner, whose change clears the set-user-id and set-group-id bits.
    if ((!same_owner || made.mode != existing.mode) && calls_.set_file_mode(descriptor_, existing.mode) != 0) {
        return system_failure(Step::opening);
    }
    // An attribute that the new file may not take, such as a security
    // label, stays with the old file, written in place.
    if (copy_attributes(calls_, target_descriptor_, descriptor_).failed()) {
        give_up_new_file();
    }
    return {};
}

void ReplacingFile::give_up_new_file() noexcept
{
    if (descriptor_ >= 0) {
        calls_.close_file(std::exchange(descriptor_, -1));
    }
    if (!temporary_.empty()) {
        calls_.remove_file(temporary_);
        temporary_.clear();
    }
}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::discard() noexcept
{
    give_up_new_file();
    if (target_descriptor_ >= 0) {
        calls_.close_file(std::exchange(target_descriptor_, -1));
    }
}

void ReplacingFile::write_bytes(std::string_view bytes)
{
    if (write_failure_.failed()) {
        return;
    }
    // Written in place, the target is left alone until the whole text is here.
    if (descriptor_ >= 0 && buffer_.empty() && bytes.size() >= buffer_size) {
        // As large as the buffer: written where it is rather than copied.
        write_failure_ = write_all(calls_, descriptor_, bytes);
        return;
    }
    buffer_ += bytes;
    if (descriptor_ >= 0 && buffer_.size() >= buffer_size) {
        flush();
    }
}

void ReplacingFile::flush()
{
    write_failure_ = write_all(calls_, descriptor_, buffer_);
    buffer_.clear();
}

FileResult ReplacingFile::commit()
{
    if (write_failure_.failed()) {
        discard();
        return write_failure_;
    }
    FileResult result;
    if (descriptor_ < 0) {
        result = write_in_place(calls_, target_, target_descriptor_, existing_, buffer_);
        buffer_.clear();
    } else {
        flush();
        result = write_failure_.failed() ? write_failure_ : put_new_file_in_place();
    }
    if (!result.failed() && target_descriptor_ >= 0) {
        result = close_file(calls_, target_descriptor_);
    }
    discard();
    return result;
}

FileResult ReplacingFile::put_new_file_in_place()
{
    if (calls_.sync_file(descriptor_) != 0) {
        return system_failure(Step::writing);
    }
    if (temporary_.empty()) {
        if (!target_exists_ && calls_.link_unnamed(descriptor_, target_) == 0) {
            if (FileResult closed = close_file(calls_, descriptor_); closed.failed()) {
                return closed;
            }
            return calls_.sync_folder(folder_.empty() ? "." : folder_) == 0 ? FileResult{}
                                                                            : system_failure(Step::writing);
        }
        // A link cannot replace a file, so an unnamed file that is to
        // replace one takes a name of its own first, for a moment.
        if (!target_exists_ && errno != EEXIST) {
            return system_failure(Step::writing);
        }
        const FileResult named = take_free_name(folder_, temporary_, Step::writing,
            [&](const std::string& name) { return calls_.link_unnamed(descriptor_, name) == 0; });
        if (named.failed()) {
            return named;
        }
    }
    if (FileResult closed = close_file(calls_, descriptor_); closed.failed()) {
        return closed;
    }
    // Windows replaces no file that is open; the lock has kept other saves
    // of ours out until the new file is whole, which is what it is for.
    if (target_descriptor_ >= 0) {
        if (FileResult closed = close_file(calls_, target_descriptor_); closed.failed()) {
            return closed;
        }
    }
    if (calls_.replace_file(temporary_, target_) != 0) {
        return system_failure(Step::writing);
    }
    temporary_.clear();
    if (calls_.sync_folder(folder_.empty() ? "." : folder_) != 0) {
        return system_failure(Step::writing);
    }
    return {};
}

} // namespace vellum::files
