/*
 * Decides from owner, permissions and links whether the registry's folder, file and lock may be
 * used. The three checks share checked, which turns the reason found by why_others_may_change into
 * a refusal with error information; the folder gets two further tests, for being a link and for
 * the way that leads to it. A missing folder or file passes, while any other failure to look at it
 * is ERROR_REGISTRY_IO_FAILED.
 */
#include "vellum/platform/registry/registry_trust.h"

#include <cerrno>
#include <filesystem>

#include "vellum/file_trust/trusted_files.h"
#include "vellum/platform/registry/refusal.h"
#include "vellum/platform_api/result_codes.h"

namespace vellum::platform {

namespace {

constexpr std::u16string_view source = u"Registry";

// what and path serve only the message; the verdict rests on status alone, so the caller must have
// taken it from the very file it means to use.
LSTATUS checked(const std::string& what, const std::string& path, const struct stat& status)
{
    if (const auto reason = why_others_may_change(status)) {
        return refused(ERROR_ACCESS_DENIED, source,
            "bad owner or permissions on " + what + " '" + path + "': " + *reason);
    }
    return ERROR_SUCCESS;
}

std::string folder_of(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare name such as "registry.txt" has no parent path, and an empty string names no folder
    // to lstat, so the current folder stands in.
    return folder.empty() ? "." : folder;
}

} // namespace

LSTATUS check_registry_folder(const std::string& path)
{
    const std::string folder = folder_of(path);
    struct stat status {};
    // lstat looks at the link itself; stat would follow it and the test for a link below could
    // never succeed.
    if (::lstat(folder.c_str(), &status) != 0) {
        return errno == ENOENT ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
    }
    if (S_ISLNK(status.st_mode)) {
        return refused(ERROR_ACCESS_DENIED, source,
            "the registry's folder '" + folder + "' is a symbolic link, which the registry does not follow");
    }
    if (const LSTATUS own = checked("the registry's folder", folder, status); own != ERROR_SUCCESS) {
        return own;
    }
    // A folder or link above it that another user may change could put another folder in its place.
    if (const auto reason = why_others_may_replace(folder)) {
        return refused(ERROR_ACCESS_DENIED, source,
            "the registry's folder '" + folder + "' is reached through what another user may change: " + *reason);
    }
    return ERROR_SUCCESS;
}

LSTATUS check_registry_file(const std::string& path)
{
    struct stat status {};
    // Unlike the folder, the file may be a link: stat follows it, so the owner and permissions
    // judged are those of the file it leads to.
    if (::stat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
    }
    // What is no regular file is refused by reading it.
    return S_ISREG(status.st_mode) ? checked("the registry file", path, status) : ERROR_SUCCESS;
}

LSTATUS check_registry_lock(const std::string& lock_path, const struct stat& status)
{
    return checked("the registry's lock", lock_path, status);
}

} // namespace vellum::platform
