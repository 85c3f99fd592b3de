// Saves and loads meeting file-system faults: each ends in the error it
// should, raised from the log, with the picture, any existing file and the
// folder as they were. Faults that bind root too come first; permission
// faults run in a child process as an unprivileged user.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/support/picture_records.h"
#include "tests/support/raised_by.h"
#include "tests/support/scratch_folder.h"
#include "vellum/conversions/text.h"
#include "vellum/document/picture.h"
#include "vellum/tokens/error_codes.h"
#include "vellum/tokens/error_log.h"

namespace vellum::testing {
namespace {

namespace fs = std::filesystem;

// A picture with one shape, clean, with the names of an earlier save.
struct SavedPicture {
    SavedPicture()
    {
        shape = picture.NewCircle(1, 2, 3);
        picture.SetDirty();
    }
    vl_Picture picture;
    std::shared_ptr<vl_Circle> shape;
};

// The raised error says which member failed, at which step and why, and
// the picture kept its shapes, names and dirty flag.
void expect_failed(const vl_Picture& picture, const Error& error, const std::u16string& source,
    const std::u16string& ending, const std::vector<std::u16string>& records)
{
    EXPECT_EQ(error.number(), errors::raised_log);
    EXPECT_EQ(error.source(), source);
    EXPECT_TRUE(error.description().ends_with(ending)) << utf8_from_utf16(error.description());
    EXPECT_EQ(records_of(picture), records);
    EXPECT_EQ(picture.FileName(), u"");
    EXPECT_EQ(ErrorLog(), u"");
}

class FileFaultsTest : public ::testing::Test {
protected:
    void SetUp() override { taken_error_log(); }
    ScratchFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(FileFaultsTest, PathThroughAFileFailsToOpen)
{
    folder.write("plain.vlp", "Circle()\r\n");
    const std::u16string through = folder.file_name("plain.vlp/inner.vlp");
    const std::u16string ending = u"Error opening file '" + through + u"'\r\nNot a directory";

    SavedPicture saved;
    const Error save_error = raised_by([&] { saved.picture.DataSave(through, u""); });
    expect_failed(saved.picture, save_error, u"vl_Picture.DataSave", ending, {u"Circle(X0(1)Y0(2)Radius(3))"});
    EXPECT_TRUE(saved.picture.IsDirty());

    const Error load_error = raised_by([&] { saved.picture.DataLoad(through, u""); });
    expect_failed(saved.picture, load_error, u"vl_Picture.DataLoad", ending, {u"Circle(X0(1)Y0(2)Radius(3))"});

    EXPECT_EQ(folder.read("plain.vlp"), "Circle()\r\n");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"plain.vlp"});
}

// Runs body in a child process that is killed after ten seconds, so that
// a call that waits for ever fails the test instead of hanging it; gives
// the child's exit status, or -1 when it did not exit normally.
int status_of_child_within_ten_seconds(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST_F(FileFaultsTest, PipesAndDevicesAreRefusedAtOpeningWithoutWaiting)
{
    // A pipe with neither reader nor writer, and devices through links, so
    // that no device itself is ever the target.
    ASSERT_EQ(::mkfifo((folder.path() / "pipe.vlp").c_str(), 0666), 0);
    fs::create_symlink("/dev/full", folder.path() / "full.vlp");
    fs::create_symlink("/dev/null", folder.path() / "null.vlp");
    for (const char* name : {"pipe.vlp", "full.vlp", "null.vlp"}) {
        for (const bool save : {true, false}) {
            SCOPED_TRACE(std::string(name) + (save ? " saved" : " loaded"));
            const std::u16string file_name = folder.file_name(name);
            const int status = status_of_child_within_ten_seconds([&] {
                SavedPicture saved;
                try {
                    save ? saved.picture.DataSave(file_name, u"") : saved.picture.DataLoad(file_name, u"");
                } catch (const Error& error) {
                    return error.description() ==
                                       u"Error opening file '" + file_name +
                                           u"'\r\nNot a regular file: only plain files are read and written" &&
                                   saved.picture.shapes().size() == 1 && saved.picture.IsDirty()
                               ? 0
                               : 2;
                }
                return 1;
            });
            EXPECT_EQ(status, 0) << "1: nothing raised, 2: another error or a changed picture, -1: killed waiting";
        }
    }
    EXPECT_TRUE(fs::is_fifo(folder.path() / "pipe.vlp"));
    EXPECT_EQ(fs::read_symlink(folder.path() / "full.vlp"), "/dev/full");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"full.vlp", "null.vlp", "pipe.vlp"}));
}

TEST_F(FileFaultsTest, SavingThroughALinkReplacesTheFileItNamesAndKeepsTheLink)
{
    folder.write("real.vlp", "Ellipse()\r\n");
    fs::create_symlink("real.vlp", folder.path() / "link.vlp");
    SavedPicture saved;
    saved.picture.DataSave(folder.file_name("link.vlp"), u"");
    EXPECT_TRUE(fs::is_symlink(folder.path() / "link.vlp"));
    EXPECT_EQ(folder.read("real.vlp"), "Circle(X0(1)Y0(2)Radius(3))\r\n");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"link.vlp", "real.vlp"}));
}

TEST_F(FileFaultsTest, LoadingAFileThatCannotBeReadFailsAtGettingItsText)
{
    // Opens for anyone, even root, and every read of its start fails.
    const std::u16string unreadable = u"/proc/self/mem";
    SavedPicture saved;
    const Error error = raised_by([&] { saved.picture.DataLoad(unreadable, u"Title"); });
    expect_failed(saved.picture, error, u"vl_Picture.DataLoad", u"Error getting file text\r\nInput/output error",
        {u"Circle(X0(1)Y0(2)Radius(3))"});
    EXPECT_EQ(saved.picture.FileTitle(), u"");
}

constexpr int cannot_drop_privileges = 77;

// Runs body in a child process and gives its exit status, or -1 when it
// did not exit normally. Where the test runs as root, the child first
// becomes the unprivileged user "nobody", so that permission bits bind;
// it exits with 77 when it cannot.
int status_as_unprivileged_child(const std::function<int()>& body)
{
    constexpr uid_t nobody = 65534;
    const pid_t child = ::fork();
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

// Saves or loads file_name as an unprivileged user: 0 when that raised the
// permission error from the opening step and left the picture alone, 1
// when nothing was raised, 2 for another error or a changed picture.
int status_of_unprivileged(bool save, const std::u16string& file_name)
{
    return status_as_unprivileged_child([&] {
        SavedPicture saved;
        try {
            save ? saved.picture.DataSave(file_name, u"") : saved.picture.DataLoad(file_name, u"");
        } catch (const Error& error) {
            const bool as_expected =
                error.source() == (save ? u"vl_Picture.DataSave" : u"vl_Picture.DataLoad") &&
                error.description() == u"Error opening file '" + file_name + u"'\r\nPermission denied" &&
                saved.picture.shapes().size() == 1 && saved.picture.IsDirty() && saved.picture.FileName().empty();
            return as_expected ? 0 : 2;
        }
        return 1;
    });
}

TEST_F(FileFaultsTest, PermissionFaultsFailToOpenAndChangeNothing)
{
    fs::create_directory(folder.path() / "locked");
    folder.write("locked/old.vlp", "Line()\r\n");
    folder.write("secret.vlp", "Circle()\r\n");
    fs::permissions(folder.path() / "secret.vlp", fs::perms::none);
    const auto read_and_search = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(folder.path() / "locked", read_and_search);
    const struct Case {
        const char* name;
        bool save;
        std::string path;
    } cases[] = {
        {"saving into a read-only folder", true, "locked/new.vlp"},
        {"loading a file without read permission", false, "secret.vlp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int status = status_of_unprivileged(c.save, folder.file_name(c.path));
        if (status == cannot_drop_privileges) {
            GTEST_SKIP() << "running as root and cannot become nobody";
        }
        EXPECT_EQ(status, 0) << "1: nothing raised, 2: another error or a changed picture";
    }
    EXPECT_EQ(folder.read("locked/old.vlp"), "Line()\r\n");
    EXPECT_EQ(fs::directory_iterator(folder.path() / "locked")->path().filename(), "old.vlp");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"locked", "secret.vlp"}));
}

// The folder would allow a new file in the read-only file's place; the
// file's own bits refuse, as they refuse opening it for writing.
TEST_F(FileFaultsTest, SavingOverAReadOnlyFileFailsToOpenAndKeepsIt)
{
    folder.write("read-only.vlp", "Ellipse()\r\n");
    fs::permissions(folder.path() / "read-only.vlp",
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Writable for the unprivileged user too, so that only the file's own bits can refuse.
    fs::permissions(folder.path(), fs::perms::all);
    const int status = status_of_unprivileged(true, folder.file_name("read-only.vlp"));
    if (status == cannot_drop_privileges) {
        GTEST_SKIP() << "running as root and cannot become nobody";
    }
    EXPECT_EQ(status, 0) << "1: nothing raised, 2: another error or a changed picture";
    EXPECT_EQ(folder.read("read-only.vlp"), "Ellipse()\r\n");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"read-only.vlp"});
}

struct FileIdentity {
    ino_t inode;
    nlink_t links;
    uid_t owner;
    gid_t group;
    mode_t mode;
};

FileIdentity identity_of(const fs::path& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return {status.st_ino, status.st_nlink, status.st_uid, status.st_gid, static_cast<mode_t>(status.st_mode & 07777)};
}

TEST_F(FileFaultsTest, SavesKeepTheOwnerGroupModeAndLinksOfTheFileTheyReplace)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to give files to another user";
    }
    constexpr uid_t root = 0;
    constexpr uid_t nobody = 65534;
    const struct Case {
        const char* name;
        bool unprivileged;
        uid_t owner;
        mode_t mode;
        mode_t folder_mode;
        bool hard_link;
        // A new file, or the old one written in place.
        bool replaced;
        // What the file's mode is afterwards.
        mode_t mode_after;
        // Written, or refused with the file as it was.
        bool written = true;
    } cases[] = {
        {"root over another user's set-user-id file", false, nobody, 04755, 0755, false, true, 04755},
        {"root over a file with a second hard link", false, root, 0640, 0755, true, false, 0640},
        {"root over another user's file with a second hard link", false, nobody, 02664, 0755, true, false, 02664},
        {"another user over root's writable file", true, root, 0666, 0777, false, false, 0666},
        // Written in place only beside a copy of the old text, which such a folder cannot take.
        {"another user over root's file in a folder that takes no new files", true, root, 0666, 0755, false, false,
            0666, false},
        {"another user over root's file in a sticky folder", true, root, 0666, 01777, false, false, 0666},
        // The system drops set-id bits that a write by another user would misuse.
        {"another user over root's set-user-id file", true, root, 06777, 0777, false, false, 0777},
        {"a user over a file of its own", true, nobody, 0640, 0777, false, true, 0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path inner = folder.path() / "inner";
        fs::create_directory(inner);
        const fs::path target = inner / "picture.vlp";
        folder.write("inner/picture.vlp", "Ellipse()\r\n");
        ASSERT_EQ(::chown(target.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        if (c.hard_link) {
            fs::create_hard_link(target, folder.path() / "other-name.vlp");
        }
        ASSERT_EQ(::chmod(inner.c_str(), c.folder_mode), 0);
        const FileIdentity before = identity_of(target);

        const std::u16string file_name = utf16_from_utf8(target.string());
        const auto save = [&] {
            SavedPicture saved;
            try {
                saved.picture.DataSave(file_name, u"");
            } catch (const Error&) {
                return 1;
            }
            return saved.picture.IsDirty() ? 2 : 0;
        };
        EXPECT_EQ(c.unprivileged ? status_as_unprivileged_child(save) : save(), c.written ? 0 : 1);

        const FileIdentity after = identity_of(target);
        EXPECT_EQ(folder.read("inner/picture.vlp"), c.written ? "Circle(X0(1)Y0(2)Radius(3))\r\n" : "Ellipse()\r\n");
        EXPECT_EQ(after.inode != before.inode, c.replaced);
        EXPECT_EQ(after.owner, c.owner);
        EXPECT_EQ(after.group, c.owner);
        EXPECT_EQ(after.mode, c.mode_after) << std::oct << after.mode;
        EXPECT_EQ(after.links, before.links);
        if (c.hard_link) {
            EXPECT_EQ(folder.read("other-name.vlp"), "Circle(X0(1)Y0(2)Radius(3))\r\n");
        }
        EXPECT_EQ(fs::directory_iterator(inner)->path().filename(), "picture.vlp");
        EXPECT_EQ(std::distance(fs::directory_iterator(inner), {}), 1);
        fs::remove_all(inner);
        fs::remove(folder.path() / "other-name.vlp");
    }
}

// In a folder that everyone may write and only owners may remove names
// in, a third user's links and files lead a save nowhere.
TEST_F(FileFaultsTest, SharedFoldersRefuseOtherUsersLinksAndFilesAtOpening)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to give files to other users";
    }
    constexpr uid_t nobody = 65534;
    constexpr uid_t stranger = 4321;
    const fs::path shared = folder.path() / "shared";
    const fs::path home = folder.path() / "home";
    fs::create_directory(shared);
    fs::create_directory(home);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chown(home.c_str(), nobody, nobody), 0);
    folder.write("home/private.vlp", "Line()\r\n");
    ASSERT_EQ(::chown((home / "private.vlp").c_str(), nobody, nobody), 0);
    ASSERT_EQ(::chmod((home / "private.vlp").c_str(), 0600), 0);
    const auto planted_link = [&](const char* name, const fs::path& to, uid_t owner) {
        fs::create_symlink(to, shared / name);
        EXPECT_EQ(::lchown((shared / name).c_str(), owner, owner), 0);
    };
    planted_link("stranger-link.vlp", home / "private.vlp", stranger);
    planted_link("stranger-dangling.vlp", home / "made.vlp", stranger);
    planted_link("own-link.vlp", home / "private.vlp", nobody);
    planted_link("stranger-folder", home, stranger);
    folder.write("shared/stranger.vlp", "Ellipse()\r\n");
    ASSERT_EQ(::chown((shared / "stranger.vlp").c_str(), stranger, stranger), 0);
    ASSERT_EQ(::chmod((shared / "stranger.vlp").c_str(), 0666), 0);

    const std::u16string not_followed =
        u"Not followed: a link in a folder that everyone may write, made by someone other than you or the folder's "
        u"owner";
    const std::u16string not_written =
        u"Not written: a file in a folder that everyone may write, owned by someone other than you or the folder's "
        u"owner";
    const struct Case {
        const char* name;
        // Empty where the save is to succeed.
        std::u16string refusal;
    } cases[] = {
        {"stranger-link.vlp", not_followed},
        {"stranger-dangling.vlp", not_followed},
        {"stranger-folder/private.vlp", not_followed},
        {"stranger.vlp", not_written},
        // The saving user's own link is followed, to the private file.
        {"own-link.vlp", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string file_name = utf16_from_utf8((shared / c.name).string());
        const int status = status_as_unprivileged_child([&] {
            SavedPicture saved;
            try {
                saved.picture.DataSave(file_name, u"");
            } catch (const Error& error) {
                return error.description() == u"Error opening file '" + file_name + u"'\r\n" + c.refusal ? 0 : 2;
            }
            return c.refusal.empty() ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << "1: saved, 2: another error";
    }
    EXPECT_EQ(folder.read("shared/stranger.vlp"), "Ellipse()\r\n");
    EXPECT_FALSE(fs::exists(home / "made.vlp"));
    EXPECT_EQ(folder.read("home/private.vlp"), "Circle(X0(1)Y0(2)Radius(3))\r\n");
}

// Fills a picture with shapes enough for a file of some 7 MB, each record
// marked with the picture's number.
void fill_large(vl_Picture& picture, int number)
{
    for (int i = 0; i < 100000; ++i) {
        auto circle = picture.NewCircle(static_cast<float>(i) + 0.25f, static_cast<float>(number), 12345.5f);
        circle->ForeColor = 0x123456 + number;
        circle->FillColor = -i;
    }
}

TEST_F(FileFaultsTest, SavesKilledAtAnyMomentLeaveTheOldOrTheNewFileWhole)
{
    vl_Picture first;
    vl_Picture second;
    fill_large(first, 1);
    fill_large(second, 2);
    const ScratchFolder expected{"expected"};
    first.DataSave(expected.file_name("first.vlp"), u"");
    const auto started = std::chrono::steady_clock::now();
    second.DataSave(expected.file_name("second.vlp"), u"");
    const auto save_time = std::chrono::steady_clock::now() - started;
    const std::string first_bytes = expected.read("first.vlp");
    const std::string second_bytes = expected.read("second.vlp");
    ASSERT_GT(first_bytes.size(), 6u << 20);
    ASSERT_NE(first_bytes, second_bytes);

    const auto whole = [&](const std::string& bytes) { return bytes == first_bytes || bytes == second_bytes; };
    std::mt19937 random(20260101);
    std::uniform_int_distribution<long long> moment(0,
        2 * std::chrono::duration_cast<std::chrono::microseconds>(save_time).count());
    const struct Case {
        const char* name;
        // A second hard link makes every save write the file in place.
        bool hard_link;
        // So does a saver that may not give a new file the owner of root's writable file.
        bool unprivileged;
    } cases[] = {
        {"replacing", false, false},
        {"in place beside a hard link", true, false},
        {"in place as another user", false, true},
    };
    for (const Case& c : cases) {
        if (c.unprivileged && ::geteuid() != 0) {
            continue;
        }
        for (const std::string& entry : folder.entries()) {
            fs::remove(folder.path_of(entry));
        }
        folder.write("picture.vlp", first_bytes);
        if (c.hard_link) {
            fs::create_hard_link(folder.path_of("picture.vlp"), folder.path_of("other.vlp"));
        }
        if (c.unprivileged) {
            fs::permissions(folder.path_of("picture.vlp"),
                fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec);
            fs::permissions(folder.path(), fs::perms::all);
        }
        for (int round = 0; round < 30 && !HasFailure(); ++round) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Saves the one picture and the other in turn until it is killed.
                (void)!::write(ready[1], "r", 1);
                constexpr uid_t nobody = 65534;
                if (c.unprivileged &&
                    (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)) {
                    ::_exit(cannot_drop_privileges);
                }
                try {
                    for (int save = 0;; ++save) {
                        (save % 2 == 0 ? second : first).DataSave(folder.file_name("picture.vlp"), u"");
                    }
                } catch (const Error&) {
                    ::_exit(1);
                }
            }
            char byte = 0;
            ASSERT_EQ(::read(ready[0], &byte, 1), 1);
            ::close(ready[0]);
            ::close(ready[1]);
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status));
            const std::string bytes = folder.read("picture.vlp");
            // A kill while the file is written in place leaves the copy of
            // its old text, which the next round's saves keep until one
            // of them has written the file whole.
            const bool copy_kept = fs::exists(folder.path_of(".picture.vlp.vellum-backup"));
            EXPECT_TRUE(whole(bytes) || copy_kept) << bytes.size() << " bytes";
            for (const std::string& entry : folder.entries()) {
                if (entry == "picture.vlp") {
                    continue;
                }
                const std::string left = folder.read(entry);
                if (entry == "other.vlp") {
                    EXPECT_EQ(left, bytes);
                } else if (entry == ".picture.vlp.vellum-backup") {
                    EXPECT_TRUE(whole(left)) << entry << ": " << left.size() << " bytes";
                } else {
                    // No call puts an unnamed file over a named one, so the
                    // new file has a name of its own from its link to its
                    // rename; a kill in that moment leaves it there, whole.
                    EXPECT_TRUE(entry.starts_with(".vellum-") && entry.ends_with(".tmp")) << entry;
                    EXPECT_TRUE(whole(left)) << entry << ": " << left.size() << " bytes";
                    fs::remove(folder.path_of(entry));
                }
            }
        }
    }
}

TEST_F(FileFaultsTest, LoadOfAFileCutAndRegrownMeanwhileLoadsItsRecordsOrFailsCleanly)
{
    constexpr int record_count = 20000;
    std::string bytes;
    std::set<std::u16string> records;
    for (int i = 1; i <= record_count; ++i) {
        const std::u16string record = u"Line(X1(" + utf16_from_utf8(std::to_string(i)) + u"))";
        records.insert(record);
        bytes += utf8_from_utf16(record) + "\r\n";
    }
    // A read that races a write may see zeros where the new bytes go: a
    // record hit so loses its number and is read as a line with defaults.
    records.insert(u"Line()");
    folder.write("moving.vlp", bytes);

    // The file is cut at varying points and written back, over and over.
    std::atomic<bool> done = false;
    std::thread mover([&] {
        const int file = ::open((folder.path() / "moving.vlp").c_str(), O_WRONLY | O_CLOEXEC);
        std::mt19937 random(7);
        while (!done) {
            const auto cut = static_cast<off_t>(random() % bytes.size());
            (void)!::ftruncate(file, cut);
            (void)!::pwrite(file, bytes.data() + cut, bytes.size() - static_cast<size_t>(cut), cut);
        }
        ::close(file);
    });
    for (int round = 0; round < 50 && !HasFailure(); ++round) {
        SCOPED_TRACE(round);
        SavedPicture saved;
        try {
            saved.picture.DataLoad(folder.file_name("moving.vlp"), u"");
        } catch (const Error& error) {
            // Cut below the size it had when it was opened, or cut through a record's parentheses.
            const bool cut_short =
                error.description().ends_with(u"Error getting file text\r\nThe file became shorter while it was read");
            expect_failed(saved.picture, error, u"vl_Picture.DataLoad",
                cut_short ? u"Error getting file text\r\nThe file became shorter while it was read"
                          : u"Error processing text\r\nInvalid procedure call or argument",
                {u"Circle(X0(1)Y0(2)Radius(3))"});
            continue;
        }
        EXPECT_LE(saved.picture.shapes().size(), static_cast<size_t>(record_count));
        for (const std::u16string& record : records_of(saved.picture)) {
            EXPECT_TRUE(records.contains(record)) << utf8_from_utf16(record);
        }
        // Records cut in two are reported, not raised.
        taken_error_log();
    }
    done = true;
    mover.join();
}

TEST_F(FileFaultsTest, LoadOfAHundredMegabytesOfRandomBytesEndsCleanly)
{
    constexpr size_t size = 100u << 20;
    std::string bytes(size, '\0');
    std::mt19937_64 random(20261222);
    for (size_t i = 0; i + 8 <= size; i += 8) {
        const uint64_t word = random();
        std::memcpy(bytes.data() + i, &word, 8);
    }
    folder.write("noise.vlp", bytes);
    bytes = {};

    SavedPicture saved;
    try {
        saved.picture.DataLoad(folder.file_name("noise.vlp"), u"Noise");
        EXPECT_EQ(saved.picture.FileTitle(), u"Noise");
    } catch (const Error& error) {
        EXPECT_EQ(error.number(), errors::raised_log);
        EXPECT_EQ(error.source(), u"vl_Picture.DataLoad");
        EXPECT_TRUE(error.description().ends_with(u"Error processing text\r\nInvalid procedure call or argument"))
            << utf8_from_utf16(error.description().substr(error.description().size() - 200));
        EXPECT_EQ(records_of(saved.picture), std::vector<std::u16string>{u"Circle(X0(1)Y0(2)Radius(3))"});
    }
    taken_error_log();
}

} // namespace
} // namespace vellum::testing
