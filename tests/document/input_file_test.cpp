#include "document/input_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "conversions/text.h"
#include "tests/support/raised_by.h"
#include "tokens/error.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;
using testing::raised_by;

class InputFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::remove_all(path_.parent_path());
        fs::create_directories(path_.parent_path());
        std::ofstream(path_, std::ios::binary) << "Circle()\r\nLine()\r\n";
    }
    void TearDown() override { fs::remove_all(path_.parent_path()); }

    fs::path path_ = fs::temp_directory_path() / ("vellum-input-" + std::to_string(::getpid())) / "picture.vlp";
};

TEST_F(InputFileTest, ReadsWhatTheFileHeldWhenItWasOpened)
{
    InputFile file(path_.string());
    // Bytes that come after the opening are not read, however many.
    std::ofstream(path_, std::ios::binary | std::ios::app) << std::string(1 << 20, 'x');
    EXPECT_EQ(file.read_all(), "Circle()\r\nLine()\r\n");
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
    std::ofstream(path_, std::ios::binary) << longer;
    EXPECT_EQ(file.read_all(), longer.substr(0, std::string("Circle()\r\nLine()\r\n").size()));
}

} // namespace
} // namespace vellum
