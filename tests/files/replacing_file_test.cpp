// Saves through a table of file calls that fails any one of them: whatever
// fails, the file holds its old text or its new one, or its backup copy
// holds the old, and a failure is reported. Then what a replacing save
// keeps of the file it replaces: its extended attributes and access list.

#include "vellum/files/replacing_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "vellum/files/in_place_write.h"

namespace vellum::testing {
namespace {

namespace fs = std::filesystem;
using files::FileCalls;
using files::FileResult;

// The table's calls counted; the one numbered failing fails with error.
struct Faults {
    static inline int calls = 0;
    static inline int failing = 0;
    static inline int error = 0;

    static bool fails_now() { return ++calls == failing; }
};

template <auto member>
struct Counted;

template <typename Result, typename... Arguments, Result (*FileCalls::*member)(Arguments...)>
struct Counted<member> {
    static Result call(Arguments... arguments)
    {
        if (!Faults::fails_now()) {
            return (files::system_file_calls().*member)(arguments...);
        }
        errno = Faults::error;
        return Result(-1);
    }
};

// A close that fails has closed the descriptor all the same, as close(2) does.
int failing_close(int descriptor)
{
    const int result = files::system_file_calls().close_file(descriptor);
    if (Faults::fails_now()) {
        errno = Faults::error;
        return -1;
    }
    return result;
}

const FileCalls& faulty_calls()
{
    static const FileCalls calls{Counted<&FileCalls::file_status>::call, Counted<&FileCalls::link_status>::call,
        Counted<&FileCalls::descriptor_status>::call, Counted<&FileCalls::read_link>::call,
        Counted<&FileCalls::open_for_reading>::call, Counted<&FileCalls::open_for_writing>::call,
        Counted<&FileCalls::create_file>::call, Counted<&FileCalls::create_unnamed>::call,
        Counted<&FileCalls::link_unnamed>::call, Counted<&FileCalls::lock_file>::call,
        Counted<&FileCalls::read_bytes>::call, Counted<&FileCalls::write_bytes>::call,
        Counted<&FileCalls::rewind_file>::call, Counted<&FileCalls::set_file_owner>::call,
        Counted<&FileCalls::set_file_mode>::call, Counted<&FileCalls::set_file_size>::call,
        Counted<&FileCalls::list_attributes>::call, Counted<&FileCalls::get_attribute>::call,
        Counted<&FileCalls::set_attribute>::call, Counted<&FileCalls::sync_file>::call,
        Counted<&FileCalls::sync_folder>::call, Counted<&FileCalls::replace_file>::call,
        Counted<&FileCalls::remove_file>::call, failing_close, files::system_file_calls().effective_user};
    return calls;
}

FileResult saved(const FileCalls& calls, const fs::path& path, const std::string& text)
{
    files::ReplacingFile file(calls);
    if (FileResult opened = file.open(path.string()); opened.failed()) {
        return opened;
    }
    file.write_bytes(text);
    return file.commit();
}

// Texts longer than one write's buffer, the new one longer than the old.
std::string text_of(char letter, size_t size)
{
    std::string text;
    for (size_t i = 0; text.size() < size; ++i) {
        text += letter + std::to_string(i) + "\r\n";
    }
    return text;
}

TEST(ReplacingFileTest, AnyFailingCallLeavesTheOldOrTheNewTextWholeAndIsReported)
{
    const ScratchFolder folder("faults");
    const std::string old_text = text_of('O', 150000);
    const std::string new_text = text_of('N', 200000);
    const fs::path target = folder.path_of("picture.vlp");
    const fs::path copy = files::backup_copy_name(target.string());
    const struct Case {
        const char* name;
        // A second hard link makes the save write in place.
        bool hard_link;
        // What a save killed in place left: a copy of the old text, a file cut.
        bool left_by_a_kill;
    } cases[] = {
        {"replacing", false, false},
        {"in place", true, false},
        {"in place after a kill", true, true},
    };
    for (const Case& c : cases) {
        for (const int error : {ENOSPC, EIO}) {
            // Until a run in which the numbered call comes after the last.
            for (int failing = 1;; ++failing) {
                SCOPED_TRACE(std::string(c.name) + ", " + std::strerror(error) + " at call " + std::to_string(failing));
                for (const std::string& entry : folder.entries()) {
                    fs::remove(folder.path_of(entry));
                }
                folder.write("picture.vlp", c.left_by_a_kill ? old_text.substr(0, 1000) + new_text : old_text);
                if (c.hard_link) {
                    fs::create_hard_link(target, folder.path_of("other.vlp"));
                }
                if (c.left_by_a_kill) {
                    folder.write(copy.filename().string(), old_text);
                }
                Faults::calls = 0;
                Faults::failing = failing;
                Faults::error = error;
                const FileResult result = saved(faulty_calls(), target, new_text);
                const bool all_calls_made = Faults::calls < failing;

                const std::string text = folder.read("picture.vlp");
                const bool copy_kept = fs::exists(copy);
                // Some calls may fail and the save go on another way: a link not read, an owner not given.
                EXPECT_FALSE(all_calls_made && result.failed()) << result.error.message();
                if (!result.failed()) {
                    EXPECT_EQ(text, new_text);
                    EXPECT_FALSE(copy_kept);
                } else if (text != old_text && text != new_text) {
                    ASSERT_TRUE(copy_kept) << "the old text is lost";
                    // A copy that was there before is named only by a failure that wrote the file.
                    if (!c.left_by_a_kill) {
                        EXPECT_EQ(result.old_text_copy, copy.string());
                    }
                }
                if (copy_kept) {
                    EXPECT_EQ(folder.read(copy.filename().string()), old_text);
                }
                if (c.hard_link) {
                    EXPECT_EQ(folder.read("other.vlp"), text);
                }
                for (const std::string& entry : folder.entries()) {
                    EXPECT_TRUE(entry == "picture.vlp" || entry == "other.vlp" || fs::path(entry) == copy.filename())
                        << entry;
                }
                if (all_calls_made || HasFailure()) {
                    break;
                }
            }
        }
    }
}

// Pieces smaller than a write's buffer are gathered, larger ones written as
// they are: in any order they make the file's text in theirs, whether the
// save replaces the file or, for a second hard link, writes in place.
TEST(ReplacingFileTest, PiecesOfAnySizeMakeTheTextInTheirOrder)
{
    const ScratchFolder folder("pieces");
    const std::vector<std::string> pieces = {text_of('A', 10), text_of('B', 70000), text_of('C', 70000),
        text_of('D', 65535), text_of('E', 1), text_of('F', 65536), text_of('G', 300000), text_of('H', 3)};
    std::string whole;
    for (const std::string& piece : pieces) {
        whole += piece;
    }
    for (const bool hard_link : {false, true}) {
        SCOPED_TRACE(hard_link ? "in place" : "replacing");
        for (const std::string& entry : folder.entries()) {
            fs::remove(folder.path_of(entry));
        }
        folder.write("picture.vlp", "old");
        if (hard_link) {
            fs::create_hard_link(folder.path_of("picture.vlp"), folder.path_of("other.vlp"));
        }
        files::ReplacingFile file;
        ASSERT_FALSE(file.open(folder.path_of("picture.vlp").string()).failed());
        for (const std::string& piece : pieces) {
            file.write_bytes(piece);
        }
        ASSERT_FALSE(file.commit().failed());
        EXPECT_EQ(folder.read("picture.vlp"), whole);
    }
}

TEST(ReplacingFileTest, ACopyThatCannotBeMadeLeavesTheFileUntouched)
{
    const ScratchFolder folder("no-copy");
    folder.write("picture.vlp", "old");
    fs::create_hard_link(folder.path_of("picture.vlp"), folder.path_of("other.vlp"));
    struct stat before {};
    ASSERT_EQ(::stat(folder.path_of("picture.vlp").c_str(), &before), 0);
    // No room for any new file, and every write fails as a full disk's.
    FileCalls calls = files::system_file_calls();
    calls.create_unnamed = [](const std::string&, unsigned) {
        errno = ENOSPC;
        return -1;
    };
    calls.create_file = [](const std::string&, unsigned) {
        errno = ENOSPC;
        return -1;
    };
    const FileResult result = saved(calls, folder.path_of("picture.vlp"), "new");
    EXPECT_EQ(result.error, std::errc::no_space_on_device);
    EXPECT_EQ(result.step, files::Step::writing);
    struct stat after {};
    ASSERT_EQ(::stat(folder.path_of("picture.vlp").c_str(), &after), 0);
    EXPECT_EQ(folder.read("picture.vlp"), "old");
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"other.vlp", "picture.vlp"}));
}

// A real full disk: a tmpfs of 1 MB, which holds the file and its copy but
// not the longer new text besides.
TEST(ReplacingFileTest, AFullDiskLeavesTheOldTextInTheFileAndItsLinks)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to mount a file system";
    }
    const ScratchFolder folder("full-disk");
    const fs::path disk = folder.path_of("disk");
    fs::create_directory(disk);
    ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m"), 0) << std::strerror(errno);
    struct Unmounted {
        ~Unmounted() { EXPECT_EQ(::umount(path.c_str()), 0) << std::strerror(errno); }
        fs::path path;
    } unmounted{disk};
    const std::string old_text = text_of('O', 398890);
    const std::string new_text = text_of('N', 700000);
    const fs::path target = disk / "picture.vlp";
    folder.write("disk/picture.vlp", old_text);
    fs::create_hard_link(target, disk / "other.vlp");

    const FileResult result = saved(files::system_file_calls(), target, new_text);
    EXPECT_EQ(result.error, std::errc::no_space_on_device);
    EXPECT_EQ(folder.read("disk/picture.vlp"), old_text);
    EXPECT_EQ(folder.read("disk/other.vlp"), old_text);
    EXPECT_EQ(folder.entries().size(), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(disk), {}), 2);
}

std::string attribute(const fs::path& path, const char* name)
{
    std::string value(256, '\0');
    const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
    return size < 0 ? "(none: " + std::string(std::strerror(errno)) + ")" : value.substr(0, size);
}

// A POSIX access list as the system stores it: its version, then entries
// of a tag, permissions and a user or group.
std::string access_list_granting_read_to(unsigned user)
{
    const auto le16 = [](unsigned value) { return std::string{char(value & 0xFF), char(value >> 8)}; };
    const auto le32 = [&](unsigned value) { return le16(value & 0xFFFF) + le16(value >> 16); };
    const auto entry = [&](unsigned tag, unsigned permissions, unsigned id) {
        return le16(tag) + le16(permissions) + le32(id);
    };
    constexpr unsigned user_obj = 1, named_user = 2, group_obj = 4, mask = 0x10, other = 0x20;
    constexpr unsigned undefined_id = 0xFFFFFFFF;
    return le32(2) + entry(user_obj, 6, undefined_id) + entry(named_user, 4, user) + entry(group_obj, 4, undefined_id) +
           entry(mask, 4, undefined_id) + entry(other, 0, undefined_id);
}

TEST(ReplacingFileTest, ExtendedAttributesAndTheAccessListGoToTheNewFile)
{
    const ScratchFolder folder("attributes");
    folder.write("picture.vlp", "old");
    const fs::path path = folder.path_of("picture.vlp");
    const std::string access_list = access_list_granting_read_to(4242);
    ASSERT_EQ(::setxattr(path.c_str(), "user.colour", "blue", 4, 0), 0) << std::strerror(errno);
    ASSERT_EQ(::setxattr(path.c_str(), "system.posix_acl_access", access_list.data(), access_list.size(), 0), 0)
        << std::strerror(errno);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    EXPECT_FALSE(saved(files::system_file_calls(), path, "new").failed());
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "not replaced";
    EXPECT_EQ(folder.read("picture.vlp"), "new");
    EXPECT_EQ(attribute(path, "user.colour"), "blue");
    EXPECT_EQ(attribute(path, "system.posix_acl_access"), access_list);
    EXPECT_EQ(after.st_mode, before.st_mode);
}

TEST(ReplacingFileTest, AnAttributeTheNewFileMayNotTakeMakesTheSaveWriteInPlace)
{
    const ScratchFolder folder("attribute-refused");
    folder.write("picture.vlp", "old");
    const fs::path path = folder.path_of("picture.vlp");
    ASSERT_EQ(::setxattr(path.c_str(), "user.colour", "blue", 4, 0), 0) << std::strerror(errno);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    FileCalls calls = files::system_file_calls();
    calls.set_attribute = [](int, const std::string&, const std::string&) {
        errno = EPERM;
        return -1;
    };

    EXPECT_FALSE(saved(calls, path, "new").failed());
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(folder.read("picture.vlp"), "new");
    EXPECT_EQ(attribute(path, "user.colour"), "blue");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"picture.vlp"});
}

} // namespace
} // namespace vellum::testing
