#include "vellum/files/in_place_write.h"

#include <cerrno>

#include "vellum/files/file_writes.h"
#include "vellum/files/saved_path.h"

namespace vellum::files {

namespace {

std::string folder_or_here(const std::string& path)
{
    const std::string folder = folder_of(path);
    return folder.empty() ? "." : folder;
}

FileResult rewrite(const FileCalls& calls, int descriptor, std::string_view text)
{
    if (calls.rewind_file(descriptor) != 0) {
        return system_failure(Step::writing);
    }
    if (FileResult written = write_all(calls, descriptor, text); written.failed()) {
        return written;
    }
    if (calls.set_file_size(descriptor, static_cast<long long>(text.size())) != 0 || calls.sync_file(descriptor) != 0) {
        return system_failure(Step::writing);
    }
    return {};
}

// The old text of a copy that a killed save left, when there is one, in old_text.
FileResult read_left_copy(const FileCalls& calls, const std::string& copy, const FileStatus& existing,
    std::string& old_text, bool& found)
{
    FileStatus status;
    found = calls.link_status(copy, status) == 0;
    if (!found) {
        return errno == ENOENT ? FileResult{} : system_failure(Step::writing);
    }
    // Only a copy that one of the file's own could have made is trusted with its old text.
    if (!status.regular) {
        return refused(Refusal::not_regular, Step::writing);
    }
    if (status.owner != calls.effective_user() && status.owner != existing.owner) {
        return refused(Refusal::others_file_in_shared_folder, Step::writing);
    }
    int descriptor = calls.open_for_reading(copy);
    if (descriptor < 0) {
        return system_failure(Step::writing);
    }
    FileResult read = read_from_start(calls, descriptor, old_text);
    FileResult closed = close_file(calls, descriptor);
    return read.failed() ? read : closed;
}

// Writes old_text to a new file that gets the name copy only once it is
// whole and synced: unnamed until then where the system allows, else under
// a name of its own, which a kill may leave.
FileResult make_copy(const FileCalls& calls, const std::string& copy, const FileStatus& existing,
    const std::string& old_text)
{
    std::string temporary;
    int descriptor = calls.create_unnamed(folder_or_here(copy), 0600);
    if (descriptor < 0 && errno == EOPNOTSUPP) {
        temporary = temporary_name(folder_of(copy));
        descriptor = calls.create_file(temporary, 0600);
    }
    if (descriptor < 0) {
        return system_failure(Step::writing);
    }
    // Given away where the system allows; else kept private, so that the
    // copy shows the old text to nobody the file did not.
    const bool given = calls.set_file_owner(descriptor, existing.owner, existing.group) == 0;
    FileResult made = write_all(calls, descriptor, old_text);
    if (!made.failed() && (calls.set_file_mode(descriptor, existing.mode & (given ? 0777 : 0700)) != 0 ||
                              calls.sync_file(descriptor) != 0)) {
        made = system_failure(Step::writing);
    }
    if (!made.failed() && temporary.empty() && calls.link_unnamed(descriptor, copy) != 0) {
        made = system_failure(Step::writing);
    }
    const FileResult closed = close_file(calls, descriptor);
    if (!made.failed() && closed.failed()) {
        made = closed;
    }
    if (!made.failed() && !temporary.empty() && calls.replace_file(temporary, copy) != 0) {
        made = system_failure(Step::writing);
    }
    if (made.failed() && !temporary.empty()) {
        calls.remove_file(temporary);
    }
    // The copy's name lasts before the file is touched.
    if (!made.failed() && calls.sync_folder(folder_or_here(copy)) != 0) {
        made = system_failure(Step::writing);
        calls.remove_file(copy);
    }
    return made;
}

} // namespace

std::string backup_copy_name(const std::string& path)
{
    const std::string folder = folder_of(path);
    return folder + "." + path.substr(folder.size()) + ".vellum-backup";
}

FileResult write_in_place(const FileCalls& calls, const std::string& path, int descriptor, const FileStatus& existing,
    std::string_view text)
{
    const std::string copy = backup_copy_name(path);
    std::string old_text;
    bool left_by_a_kill = false;
    if (FileResult read = read_left_copy(calls, copy, existing, old_text, left_by_a_kill); read.failed()) {
        return read;
    }
    if (!left_by_a_kill) {
        if (FileResult read = read_from_start(calls, descriptor, old_text); read.failed()) {
            return read;
        }
        if (FileResult made = make_copy(calls, copy, existing, old_text); made.failed()) {
            return made;
        }
    }
    FileResult written = rewrite(calls, descriptor, text);
    if (written.failed() && rewrite(calls, descriptor, old_text).failed()) {
        written.old_text_copy = copy;
        return written;
    }
    if (calls.remove_file(copy) != 0 || calls.sync_folder(folder_or_here(copy)) != 0) {
        return written.failed() ? written : system_failure(Step::writing);
    }
    return written;
}

} // namespace vellum::files
