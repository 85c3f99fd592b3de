#include "files/saved_path.h"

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
    // A name that is no link, or names nothing, is the file itself however
    // its folders are spelt; what fails to be read here fails again, and
    // is reported, where the file is opened.
    target = path;
    for (int followed = 0;; ++followed) {
        std::string link;
        if (calls.read_link(target, link) != 0) {
            return {};
        }
        if (followed == most_links_followed) {
            errno = ELOOP;
            return system_failure(Step::opening);
        }
        const std::string folder = folder_of(target);
        FileStatus folder_status;
        FileStatus link_status;
        if (calls.file_status(folder.empty() ? "." : folder, folder_status) != 0 ||
            calls.link_status(target, link_status) != 0) {
            return system_failure(Step::opening);
        }
        if (!trusted_in(calls, link_status.owner, folder_status)) {
            return refused(Refusal::untrusted_link);
        }
        target = !link.empty() && link.front() == '/' ? link : folder + link;
    }
}

} // namespace vellum::files
