/*
 * Tells whether users other than root and the effective user could change a file, judged by its
 * status, or put another in its place, judged by walking its path from the root. Both answers are
 * a reason as text, or nothing when none is found. The walk keeps the place reached and a queue of
 * names still to go; a link puts its target's names at the front of that queue, so the folders it
 * leads through are examined too.
 */
#include "vellum/file_trust/trusted_files.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <vector>

namespace vellum {

namespace {

// As many links as the system follows in one path.
constexpr int max_links = 40;

bool owner_is_trusted(uid_t owner) { return owner == 0 || owner == ::geteuid(); }

bool writable_by_others(const struct stat& status) { return (status.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// Empty pieces are dropped, so "/usr//lib/" gives usr and lib, and "/" gives no names.
std::deque<std::string> names_of(const std::string& path)
{
    std::deque<std::string> names;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (end > start) {
            names.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return names;
}

// "/a/b" gives "/a"; "/a" and the root both give the empty string, which stands for the root.
std::string parent_of(const std::string& path)
{
    return path.substr(0, path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
}

std::string quoted(const std::string& path) { return "'" + (path.empty() ? std::string("/") : path) + "'"; }

std::optional<std::string> link_target(const std::string& link, std::string& target)
{
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
    // readlink adds no terminator and cuts a long target without an error, so a full buffer counts
    // as too long. Refusing an empty target lets the caller look at its first character.
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) {
        return quoted(link) + " cannot be read: " +
               std::strerror(length < 0    ? errno
                             : length == 0 ? ENOENT
                                           : ENAMETOOLONG);
    }
    target.assign(buffer.data(), static_cast<size_t>(length));
    return std::nullopt;
}

} // namespace

std::optional<std::string> why_others_may_change(const struct stat& status)
{
    if (!owner_is_trusted(status.st_uid)) {
        return "owned by another user (uid " + std::to_string(status.st_uid) + ")";
    }
    if (writable_by_others(status)) {
        return std::string("writable by group or others");
    }
    return std::nullopt;
}

std::optional<std::string> why_others_may_replace(const std::string& path)
{
    std::deque<std::string> names = names_of(path);
    // A relative path is walked from the root as well, through the working folder, because whoever
    // can replace a folder above it can replace the file.
    if (path.empty() || path.front() != '/') {
        std::vector<char> folder(PATH_MAX + 1);
        if (::getcwd(folder.data(), folder.size()) == nullptr) {
            return "the working folder cannot be found: " + std::string(std::strerror(errno));
        }
        std::deque<std::string> working = names_of(folder.data());
        names.insert(names.begin(), working.begin(), working.end());
    }
    // The folder or file reached so far, without links; empty for the root.
    std::string reached;
    int links = 0;
    while (true) {
        struct stat status {};
        // lstat looks at a link itself, where stat would pass over it to its target.
        if (::lstat(reached.empty() ? "/" : reached.c_str(), &status) != 0) {
            return quoted(reached) + " cannot be examined: " + std::strerror(errno);
        }
        const bool last = names.empty();
        if (S_ISLNK(status.st_mode)) {
            // The folder holding the link was found safe, so only the link's owner could change it.
            if (!owner_is_trusted(status.st_uid)) {
                return quoted(reached) + " is a link owned by another user (uid " + std::to_string(status.st_uid) + ")";
            }
            std::string target;
            // Counted over the whole walk, so links that lead in a circle end it at the 41st.
            if (++links > max_links) {
                return quoted(path) + " cannot be examined: " + std::strerror(ELOOP);
            }
            if (auto failure = link_target(reached, target)) {
                return failure;
            }
            // A relative target starts from the link's folder: with /a/b linking to ../c and d
            // still to go, reached becomes /a and the queue .., c, d, which leads to /c/d.
            reached = target.front() == '/' ? std::string() : parent_of(reached);
            const std::deque<std::string> inner = names_of(target);
            names.insert(names.begin(), inner.begin(), inner.end());
            continue;
        }
        // In a sticky folder such as /tmp others may add names but not replace those of another
        // owner, so it passes on the way, though not as the path's end. Whenever this holds,
        // why_others_may_change has a reason to give.
        if (!owner_is_trusted(status.st_uid) ||
            (writable_by_others(status) && (last || (status.st_mode & S_ISVTX) == 0))) {
            return quoted(reached) + " is " + *why_others_may_change(status);
        }
        if (last) {
            return std::nullopt;
        }
        const std::string name = names.front();
        names.pop_front();
        if (name == "..") {
            // Dropping the last name is right for ".." only because reached holds no links.
            reached = parent_of(reached);
        } else if (name != ".") {
            reached += "/" + name;
        }
    }
}

} // namespace vellum
