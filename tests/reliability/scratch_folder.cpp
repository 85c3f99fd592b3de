/*
 * Gives a test a directory of its own under the system's temporary path, and a way to run code
 * without root's rights. The process id in the path keeps test programs running side by side
 * apart, but two folders of one name in one process share a path, and the later one empties the
 * earlier. The child's exit status carries the body's answer back to the parent.
 */
#include "tests/reliability/scratch_folder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include "conversions/text.h"

namespace vellum::testing {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& name)
    : path_(fs::temp_directory_path() / ("vellum-" + name + "-" + std::to_string(::getpid())))
{
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    // A test may have locked a directory, which remove_all could then not empty. Rights are added
    // before the walk steps inside; links are passed over because the change would land on their
    // target.
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(path_, ignored);
}

std::u16string ScratchFolder::file_name(const std::string& name) const { return utf16_from_utf8((path_ / name).string()); }

void ScratchFolder::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream(path_ / name, std::ios::binary) << bytes;
}

std::string ScratchFolder::read(const std::string& name) const
{
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> ScratchFolder::entries() const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

int status_as_unprivileged_child(const std::function<int()>& body)
{
    constexpr uid_t nobody = 65534;
    const pid_t child = ::fork();
    // _exit skips destructors, so the child's copy of a ScratchFolder does not delete the parent's
    // files. Groups are dropped before setuid, which gives up the right to change them.
    if (child == 0) {
        // Root's supplementary groups go too, or group permissions would still let root in.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)) {
            ::_exit(cannot_drop_privileges);
        }
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace vellum::testing
