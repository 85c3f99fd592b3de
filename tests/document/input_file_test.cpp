#include "document/input_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "conversions/text.h"
#include "tests/support/raised_by.h"
#include "tests/support/scratch_folder.h"
#include "tokens/error.h"

namespace vellum::testing {
namespace {

namespace fs = std::filesystem;

class InputFileTest : public ::testing::Test {
protected:
    void SetUp() override { folder_.write("picture.vlp", "Circle()\r\nLine()\r\n"); }

    ScratchFolder folder_{"input"};
    // Built from folder_, so it must stay declared after it.
    fs::path path_ = folder_.path_of("picture.vlp");
};

TEST_F(InputFileTest, ReadsWhatTheFileHeldWhenItWasOpened)
{
    InputFile file(path_.string());
    // Bytes that come after the opening are not read, however many.
    std::ofstream(path_, std::ios::binary | std::ios::app) << std::string(1 << 20, 'x');
    EXPECT_EQ(file.read_all(), "Circle()\r\nLine()\r\n");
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
    EXPECT_EQ(InputFile(path_.string()).read_all(), bytes);
}

TEST_F(InputFileTest, AFileCutShortMeanwhileIsReported)
{
    InputFile file(path_.string());
    fs::resize_file(path_, 4);
    const Error error = raised_by([&] { (void)file.read_all(); });
    EXPECT_EQ(error.description(), u"The file became shorter while it was read");
}

TEST_F(InputFileTest, AFileRewrittenMeanwhileIsReadToTheSizeItHadWhenOpened)
{
    InputFile file(path_.string());
    const std::string longer = "Ellipse()\r\nRectangle()\r\n";
    // Rewrites the same file in place, so the open handle sees the new text: 24 bytes, of which
    // the first 18 are expected.
    std::ofstream(path_, std::ios::binary) << longer;
    EXPECT_EQ(file.read_all(), longer.substr(0, std::string("Circle()\r\nLine()\r\n").size()));
}

} // namespace
} // namespace vellum::testing
