#include "vellum/files/saved_path.h"

#include <cerrno>

namespace vellum::files {

namespace {

// As many links as the system follows before it reports a loop.
constexpr int most_links_followed = 40;

} // namespace

std::string folder_of(const std::string& path)
{
    size_t end = path.size();
    while (end > 0 && !is_path_separator(path[end - 1])) {
        --end;
    }
    return path.substr(0, end);
}

bool trusted_in(const FileCalls& calls, unsigned owner, const FileStatus& folder)
{
    constexpr unsigned sticky = 01000;
    constexpr unsigned others_write = 0002;
    const bool shared = (folder.mode & sticky) != 0 && (folder.mode & others_write) != 0;
    return !shared || owner == folder.owner || owner == calls.effective_user();
}

FileResult saved_path(const FileCalls& calls, const std::string& path, std::string& target)
{
    // Each name along the path, folders first, may be a link; the first
    // one found is put in its place and the new path looked through again.
    // A path without links stays as it is spelt; what fails to be read here
    // fails again, and is reported, where the file is opened.
    target = path;
    int followed = 0;
    for (size_t end = 1; end <= target.size(); ++end) {
        const bool name_ends = end == target.size() || is_path_separator(target[end]);
        if (!name_ends || is_path_separator(target[end - 1])) {
            continue;
        }
        const std::string name = target.substr(0, end);
        std::string link;
        if (calls.read_link(name, link) != 0) {
            continue;
        }
        if (++followed > most_links_followed) {
            errno = ELOOP;
            return system_failure(Step::opening);
        }
        const std::string folder = folder_of(name);
        FileStatus folder_status;
        FileStatus link_status;
        if (calls.file_status(folder.empty() ? "." : folder, folder_status) != 0 ||
            calls.link_status(name, link_status) != 0) {
            return system_failure(Step::opening);
        }
        if (!trusted_in(calls, link_status.owner, folder_status)) {
            return refused(Refusal::untrusted_link);
        }
        target = (!link.empty() && link.front() == '/' ? link : folder + link) + target.substr(end);
        end = 0;
    }
    return {};
}

} // namespace vellum::files
