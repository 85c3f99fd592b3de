/*
 * Gives each test a folder of its own under a unique name and takes it away again at the end. The
 * constructor makes the folder through new_folder, the file calls work on names joined to path_,
 * and the destructor first gives back permissions and then deletes.
 */
#include "tests/support/scratch_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "vellum/conversions/text.h"

namespace vellum::testing {

namespace fs = std::filesystem;

namespace {

fs::path new_folder(std::string_view name)
{
    const fs::path parent = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // mkdtemp writes over the six X characters in place, so after the call pattern holds the
    // folder's real path.
    std::string pattern = (parent / ("vellum-" + std::string(name) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw fs::filesystem_error("cannot make a scratch folder", parent,
            std::error_code(errno, std::generic_category()));
    }
    // mkdtemp gives mode 0700. Adding search for group and others makes it 0711: they can open a
    // file whose name they know but cannot list the folder.
    fs::permissions(pattern, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    return pattern;
}

} // namespace

ScratchFolder::ScratchFolder(std::string_view name) : path_(new_folder(name)) {}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    for (const auto& entry :
        fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ignored)) {
        // The loop body runs before the iterator steps into the entry, so a locked folder is
        // opened up in time to be walked. Links are passed over because permissions would follow
        // them and change a folder elsewhere.
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::u16string ScratchFolder::file_name(const std::string& name) const
{
    return utf16_from_utf8(path_of(name).string());
}

void ScratchFolder::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream(path_of(name), std::ios::binary) << bytes;
}

std::string contents_of(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    // An empty file sets the stream's failbit here, but str() still gives an empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

std::string ScratchFolder::read(const std::string& name) const { return contents_of(path_of(name)); }

std::vector<std::string> ScratchFolder::entries() const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives names in no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

void ScratchFolder::clear() const
{
    for (const auto& entry : fs::directory_iterator(path_)) {
        fs::remove_all(entry.path());
    }
}

} // namespace vellum::testing
