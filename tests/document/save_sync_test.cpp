// A save makes the new file's name last as well as its text: the folder is
// synced once the file is in place. This program stands in for fsync to see
// each call, so it runs on its own.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "vellum/conversions/text.h"
#include "vellum/document/picture.h"

namespace {

namespace fs = std::filesystem;

// The file that the test saves, and what it held at each sync of its folder.
fs::path watched_file;
ino_t watched_folder = 0;
std::vector<std::string> texts_at_folder_syncs;

} // namespace

extern "C" int fsync(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode) && status.st_ino == watched_folder) {
        texts_at_folder_syncs.push_back(
            fs::exists(watched_file) ? vellum::testing::contents_of(watched_file) : "(no file)");
    }
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    return real(descriptor);
}

namespace vellum::testing {
namespace {

TEST(SaveSyncTest, TheFolderIsSyncedOnceTheNewFileIsInPlace)
{
    const ScratchFolder folder("sync");
    struct stat status {};
    ASSERT_EQ(::stat(folder.path().c_str(), &status), 0);
    watched_folder = status.st_ino;
    watched_file = folder.path_of("picture.vlp");

    vl_Picture picture;
    picture.NewCircle(1, 2, 3);
    // A new file, then one that replaces it.
    picture.DataSave(utf16_from_utf8(watched_file.string()), u"");
    picture.NewLine(0, 0, 5, 5);
    picture.DataSave(utf16_from_utf8(watched_file.string()), u"");
    EXPECT_EQ(texts_at_folder_syncs, (std::vector<std::string>{"Circle(X0(1)Y0(2)Radius(3))\r\n",
                                         "Circle(X0(1)Y0(2)Radius(3))\r\nLine(X2(5)Y2(5))\r\n"}));
}

} // namespace
} // namespace vellum::testing
