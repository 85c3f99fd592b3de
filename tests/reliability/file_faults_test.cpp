// Saves and loads meeting file-system faults: each ends in the error it
// should, raised from the log, with the picture, any existing file and the
// folder as they were. Faults that bind root too come first; permission
// faults run in a child process as an unprivileged user.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "conversions/text.h"
#include "document/picture.h"
#include "tests/support/picture_records.h"
#include "tests/support/raised_by.h"
#include "tests/support/scratch_folder.h"
#include "tokens/error_codes.h"
#include "tokens/error_log.h"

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
    void SetUp() override { take_error_log(); }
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

// Disabled until the save writes through to a target that is no regular
// file: it renames a new file over the link instead, so the save succeeds
// and the link is gone. (Aimed at /dev/full itself, as root, it would
// replace the device node.)
TEST_F(FileFaultsTest, SavingToAFullDeviceFailsWhileWriting)
{
    // Through a link, so that the device itself is never the target.
    fs::create_symlink("/dev/full", folder.path() / "full.vlp");
    SavedPicture saved;
    const Error error = raised_by([&] { saved.picture.DataSave(folder.file_name("full.vlp"), u""); });
    expect_failed(saved.picture, error, u"vl_Picture.DataSave", u"Error saving serializations\r\nNo space left on device",
        {u"Circle(X0(1)Y0(2)Radius(3))"});
    EXPECT_TRUE(fs::is_symlink(folder.path() / "full.vlp"));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"full.vlp"});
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
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) {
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
            const bool as_expected = error.source() == (save ? u"vl_Picture.DataSave" : u"vl_Picture.DataLoad") &&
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

// Disabled until the save honours a read-only target: it renames its
// temporary over the file, which a writable folder allows, so the file is
// replaced where opening it for writing would have been refused.
TEST_F(FileFaultsTest, SavingOverAReadOnlyFileFailsToOpenAndKeepsIt)
{
    folder.write("read-only.vlp", "Ellipse()\r\n");
    fs::permissions(folder.path() / "read-only.vlp", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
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

TEST_F(FileFaultsTest, LoadReadsAPipeToItsEndThoughItsSizeIsZero)
{
    ASSERT_EQ(::mkfifo((folder.path() / "pipe.vlp").c_str(), 0600), 0);
    constexpr int record_count = 2000;
    std::thread writer([&] {
        const int pipe = ::open((folder.path() / "pipe.vlp").c_str(), O_WRONLY | O_CLOEXEC);
        for (int i = 0; i < record_count; ++i) {
            // Records split across writes, as a slow producer delivers them.
            const std::string record = "Circle(X0(" + std::to_string(i) + "))\r\n";
            const size_t half = record.size() / 2;
            (void)!::write(pipe, record.data(), half);
            (void)!::write(pipe, record.data() + half, record.size() - half);
        }
        ::close(pipe);
    });
    vl_Picture picture;
    picture.DataLoad(folder.file_name("pipe.vlp"), u"");
    writer.join();
    ASSERT_EQ(picture.shapes().size(), static_cast<size_t>(record_count));
    EXPECT_EQ(picture.shapes().back()->Serialization(), u"Circle(X0(1999))");
    EXPECT_EQ(ErrorLog(), u"");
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
            expect_failed(saved.picture, error, u"vl_Picture.DataLoad",
                u"Error processing text\r\nInvalid procedure call or argument", {u"Circle(X0(1)Y0(2)Radius(3))"});
            continue;
        }
        EXPECT_LE(saved.picture.shapes().size(), static_cast<size_t>(record_count));
        for (const std::u16string& record : records_of(saved.picture)) {
            EXPECT_TRUE(records.contains(record)) << utf8_from_utf16(record);
        }
        // Records cut in two are reported, not raised.
        take_error_log();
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
    take_error_log();
}

} // namespace
} // namespace vellum::testing
