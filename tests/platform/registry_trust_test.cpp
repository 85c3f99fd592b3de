// The registry trusts only files that nobody but this user and root can
// change: another user's registry file, folder or lock, one that group or
// others may write, and a folder reached through a link are refused, with
// error information naming the file, and so is a folder below a link or
// folder that another user may change; a rewrite keeps the file's group
// and mode. Run as root, the tests give files to another user with chown.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/scratch_folder.h"
#include "tests/support/temporary_registry.h"
#include "vellum/com/bstr.h"
#include "vellum/com/com_ptr.h"
#include "vellum/conversions/text.h"
#include "vellum/platform_api/com.h"

namespace vellum::testing {
namespace {

namespace fs = std::filesystem;

// Serves as both uid and gid, and the expected descriptions below spell it out as "uid 1234", so
// the two must change together.
constexpr uid_t other_user = 1234;
// Holds the single key K, which open_key and change_key both use. The refusal cases compare the
// file with this text to show that a refused write left it alone.
const std::string registry_text = "VELLUM-REGISTRY 1\n[HKEY_CLASSES_ROOT\\K]\n@=\"value\"\n";

// The description of the calling thread's error information, taking it.
std::string error_description()
{
    // GetErrorInfo hands the error object over and clears it from the thread, so a second call
    // without a new failure in between gives "(no error information)".
    com::ComPtr<IErrorInfo> error;
    com::BStr description;
    // With nothing set, GetErrorInfo answers S_FALSE, which is a success code. Testing with FAILED
    // would let the null pointer through to GetDescription, hence the comparison with S_OK.
    if (GetErrorInfo(0, error.put()) != S_OK || FAILED(error->GetDescription(description.put()))) {
        return "(no error information)";
    }
    return utf8_from_utf16(description.view());
}

LSTATUS open_key()
{
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, u"K", 0, KEY_READ, &key);
    if (status == ERROR_SUCCESS) {
        RegCloseKey(key);
    }
    return status;
}

// Opens K for writing, creating it if needed, and replaces its default value. The status is that
// of the first step to fail, so a refusal shows up whether it comes from opening or from setting.
LSTATUS change_key()
{
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CLASSES_ROOT, u"K", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        const std::u16string text = u"changed";
        // A null name selects the default value. The size is in bytes and includes the terminator:
        // "changed" has 7 characters, so (7 + 1) * 2 = 16.
        status = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
            static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
        RegCloseKey(key);
    }
    return status;
}

// Each case starts from a folder and file with good owner and modes, spoils one thing, and then
// tries a read and a write through the registry functions.
TEST(RegistryTrustTest, FilesThatAnotherUserCanChangeAreRefusedNamingThem)
{
    const struct Case {
        const char* what;
        // Makes the registry's files in folder and gives the registry file's path.
        std::function<std::string(const fs::path& folder)> plant;
        // False for the lock cases, where only the write is refused; the write is expected to fail
        // in every case.
        bool reads_refused;
        // The error description, with {file}, {folder} and {lock} for the paths.
        std::string description;
    } cases[] = {
        {"a file of another user",
            [](const fs::path& folder) {
                // The mode stays 0600, so the owner is the only thing wrong with the file.
                EXPECT_EQ(::chown((folder / "registry.txt").c_str(), other_user, other_user), 0);
                return (folder / "registry.txt").string();
            },
            true, "bad owner or permissions on the registry file '{file}': owned by another user (uid 1234)"},
        {"a file that its group may write",
            [](const fs::path& folder) {
                // Turns the file's mode from 0600 into 0620.
                fs::permissions(folder / "registry.txt", fs::perms::group_write, fs::perm_options::add);
                return (folder / "registry.txt").string();
            },
            true, "bad owner or permissions on the registry file '{file}': writable by group or others"},
        {"a file that others may write",
            [](const fs::path& folder) {
                fs::permissions(folder / "registry.txt", fs::perms::others_write, fs::perm_options::add);
                return (folder / "registry.txt").string();
            },
            true, "bad owner or permissions on the registry file '{file}': writable by group or others"},
        {"a folder of another user",
            [](const fs::path& folder) {
                // The file inside still belongs to this user, so the description has to name the
                // folder.
                EXPECT_EQ(::chown(folder.c_str(), other_user, other_user), 0);
                return (folder / "registry.txt").string();
            },
            true, "bad owner or permissions on the registry's folder '{folder}': owned by another user (uid 1234)"},
        {"a sticky folder that others may write",
            [](const fs::path& folder) {
                // Gives mode 1777. The sticky bit stops others from removing or renaming this
                // user's files, but they could still add their own, and the folder is expected to
                // be refused all the same.
                fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
                return (folder / "registry.txt").string();
            },
            true, "bad owner or permissions on the registry's folder '{folder}': writable by group or others"},
        {"a folder reached through a link",
            [](const fs::path& folder) {
                // The link belongs to this user, so it is refused for being a link and not for its
                // owner. {folder} then stands for the link, being the parent of the path returned.
                fs::create_directory_symlink(folder, folder.string() + "-link");
                return folder.string() + "-link/registry.txt";
            },
            true, "the registry's folder '{folder}' is a symbolic link, which the registry does not follow"},
        {"a folder below a link of another user",
            [](const fs::path& folder) {
                // The link leads to the parent, so the path ends in the real folder "vellum" and
                // only a step above it is a link. That name must match the one the loop below
                // gives the folder.
                fs::create_directory_symlink(folder.parent_path(), folder.string() + "-up");
                // lchown changes the link itself; chown would follow it and give away the folder
                // it points to.
                EXPECT_EQ(::lchown((folder.string() + "-up").c_str(), other_user, other_user), 0);
                return folder.string() + "-up/vellum/registry.txt";
            },
            true,
            "the registry's folder '{folder}' is reached through what another user may change: '{up}' is a link "
            "owned by another user (uid 1234)"},
        {"a lock of another user",
            [](const fs::path& folder) {
                // The temporary stream creates an empty file and closes it at the end of the
                // statement, so the lock exists before its owner is changed.
                std::ofstream(folder / "registry.txt.lock");
                EXPECT_EQ(::chown((folder / "registry.txt.lock").c_str(), other_user, other_user), 0);
                return (folder / "registry.txt").string();
            },
            false, "bad owner or permissions on the registry's lock '{lock}': owned by another user (uid 1234)"},
        {"a lock that others may write",
            [](const fs::path& folder) {
                std::ofstream(folder / "registry.txt.lock");
                // Added after creation, because the umask could strip the bit from a newly created
                // file.
                fs::permissions(folder / "registry.txt.lock", fs::perms::others_write, fs::perm_options::add);
                return (folder / "registry.txt").string();
            },
            false, "bad owner or permissions on the registry's lock '{lock}': writable by group or others"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so that an owner, mode or link planted by one case does not
        // carry over to the next.
        const TemporaryRegistry registry;
        const fs::path folder = fs::path(registry.folder()) / "vellum";
        fs::create_directory(folder);
        // Sets 0755 explicitly, as the mode that create_directory gives depends on the umask.
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        std::ofstream(folder / "registry.txt", std::ios::binary) << registry_text;
        fs::permissions(folder / "registry.txt", fs::perms::owner_read | fs::perms::owner_write);
        // Must follow the permission calls above, which would otherwise undo the modes that a case
        // plants. The path returned may lead through a link and so differ from folder /
        // "registry.txt".
        const std::string file = c.plant(folder);
        ::setenv("VELLUM_REGISTRY_FILE", file.c_str(), 1);
        std::string description = c.description;
        // Fills in the paths from the one the case returned. For "/r/vellum-link/registry.txt",
        // {folder} becomes "/r/vellum-link" and {lock} becomes "/r/vellum-link/registry.txt.lock".
        for (const auto& [name, path] :
            {std::pair<std::string, std::string>{"{file}", file}, {"{folder}", fs::path(file).parent_path().string()},
                {"{lock}", file + ".lock"}, {"{up}", folder.string() + "-up"}}) {
            // Replaces the first occurrence only, so a description can use each placeholder once.
            if (const size_t at = description.find(name); at != std::string::npos) {
                description.replace(at, name.size(), path);
            }
        }

        // Drops whatever error information an earlier call left, so that a matching description
        // can only come from the calls below.
        SetErrorInfo(0, nullptr);
        if (c.reads_refused) {
            EXPECT_EQ(open_key(), ERROR_ACCESS_DENIED);
            EXPECT_EQ(error_description(), description);
        } else {
            EXPECT_EQ(open_key(), ERROR_SUCCESS) << "reading takes no lock";
        }
        // The read's error information has been taken by now, so the description checked next must
        // have been set by this write.
        EXPECT_EQ(change_key(), ERROR_ACCESS_DENIED);
        EXPECT_EQ(error_description(), description);
        // Looks at the file through its real folder, whichever path the registry was given.
        EXPECT_EQ(contents_of(folder / "registry.txt"), registry_text);
    }
}

TEST(RegistryTrustTest, FilesOfThisUserAreUsedAndARewriteKeepsTheirGroupAndMode)
{
    const TemporaryRegistry registry;
    std::ofstream(registry.file(), std::ios::binary) << registry_text;
    // Readable by its group, which is another's: neither is a reason to refuse.
    ASSERT_EQ(::chown(registry.file().c_str(), ::geteuid(), other_user), 0);
    fs::permissions(registry.file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(open_key(), ERROR_SUCCESS);
    ASSERT_EQ(change_key(), ERROR_SUCCESS);
    // Shows that the file was really rewritten; without that, the checks of owner, group and mode
    // below would prove nothing.
    EXPECT_NE(contents_of(registry.file()), registry_text);
    struct stat status {};
    ASSERT_EQ(::stat(registry.file().c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, ::geteuid());
    // A file newly created in place of the old one would not normally get this group, so the
    // rewrite has to carry it over.
    EXPECT_EQ(status.st_gid, other_user);
    // The mask drops the file type bits from st_mode and keeps the permission, set-id and sticky
    // bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

} // namespace
} // namespace vellum::testing
