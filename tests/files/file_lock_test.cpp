// Saves and loads take the file's advisory lock, and wait for it a few
// seconds at most.

#include "vellum/files/file_lock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "tests/support/scratch_folder.h"
#include "vellum/files/input_file.h"
#include "vellum/files/replacing_file.h"

namespace vellum::testing {
namespace {

TEST(FileLockTest, AFileThatAnotherKeepsLockedIsRefusedAfterAFewSeconds)
{
    const ScratchFolder folder("lock");
    folder.write("picture.vlp", "old");
    const std::string path = folder.path_of("picture.vlp").string();
    const int holder = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A reader's shared lock keeps saves out and lets loads in; a writer's
    // exclusive one keeps loads out.
    ASSERT_EQ(::flock(holder, LOCK_SH), 0);
    files::ReplacingFile refused_save;
    const files::FileResult saved = refused_save.open(path);
    EXPECT_EQ(saved.error, files::Refusal::locked);
    EXPECT_EQ(saved.step, files::Step::opening);
    {
        files::InputFile shared_load;
        EXPECT_FALSE(shared_load.open(path).failed());
    }
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    files::InputFile refused_load;
    EXPECT_EQ(refused_load.open(path).error, files::Refusal::locked);
    ::close(holder);
    files::ReplacingFile save;
    ASSERT_FALSE(save.open(path).failed());
    save.write_bytes("new");
    EXPECT_FALSE(save.commit().failed());
    EXPECT_EQ(folder.read("picture.vlp"), "new");
}

} // namespace
} // namespace vellum::testing
