#include "vellum/files/input_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

#include "tests/support/scratch_folder.h"

namespace vellum::testing {
namespace {

namespace fs = std::filesystem;

using files::InputFile;

// The whole text of an open file, or the message of the read's failure.
std::string read_text(InputFile& file)
{
    std::string bytes;
    const files::FileResult result = file.read_all(bytes);
    return result.failed() ? "failed: " + result.error.message() : bytes;
}

InputFile& opened(InputFile& file, const fs::path& path)
{
    EXPECT_FALSE(file.open(path.string()).failed());
    return file;
}

class InputFileTest : public ::testing::Test {
protected:
    void SetUp() override { folder_.write("picture.vlp", "Circle()\r\nLine()\r\n"); }

    ScratchFolder folder_{"input"};
    fs::path path_ = folder_.path_of("picture.vlp");
};

TEST_F(InputFileTest, ReadsWhatTheFileHeldWhenItWasOpened)
{
    InputFile file;
    opened(file, path_);
    // Bytes that come after the opening are not read, however many.
    std::ofstream(path_, std::ios::binary | std::ios::app) << std::string(1 << 20, 'x');
    EXPECT_EQ(read_text(file), "Circle()\r\nLine()\r\n");
}

TEST_F(InputFileTest, ReadsALargeFileByteForByte)
{
    // Several huge pages and a piece, so that the buffer is advised before
    // it is filled; every byte differs from its neighbours' pattern.
    std::string bytes((5 << 20) + 3, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 131 + i / 4096) & 0xFF);
    }
    std::ofstream(path_, std::ios::binary) << bytes;
    InputFile file;
    EXPECT_EQ(read_text(opened(file, path_)), bytes);
}

TEST_F(InputFileTest, AFileCutShortMeanwhileIsReported)
{
    InputFile file;
    opened(file, path_);
    fs::resize_file(path_, 4);
    EXPECT_EQ(read_text(file), "failed: The file became shorter while it was read");
}

TEST_F(InputFileTest, AFileRewrittenMeanwhileIsReadToTheSizeItHadWhenOpened)
{
    InputFile file;
    opened(file, path_);
    const std::string longer = "Ellipse()\r\nRectangle()\r\n";
    std::ofstream(path_, std::ios::binary) << longer;
    EXPECT_EQ(read_text(file), longer.substr(0, std::string("Circle()\r\nLine()\r\n").size()));
}

} // namespace
} // namespace vellum::testing
