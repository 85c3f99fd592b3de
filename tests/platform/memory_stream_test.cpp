// The stream that marshal data travels in, used as a plain stream.

#include <gtest/gtest.h>

#include <memory>

#include "tests/platform/probe.h"
#include "vellum/com/com_ptr.h"
#include "vellum/com/implements.h"
#include "vellum/platform_api/com.h"

namespace vellum::testing {
namespace {

using vellum::com::ComPtr;

// Wraps a plain number in the form Seek takes; a negative value moves back from the chosen origin.
LARGE_INTEGER offset(LONGLONG value)
{
    LARGE_INTEGER position{};
    position.QuadPart = value;
    return position;
}

class MemoryStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        // Marshalling serves here just to obtain a stream. The marshal data is released while it
        // is still in the stream, because the release has to read it; SetSize then cuts the stream
        // to zero bytes.
        ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, probe_.get(), stream_.put()), S_OK);
        ASSERT_EQ(CoReleaseMarshalData(stream_.get()), S_OK);
        ASSERT_EQ(stream_->SetSize(ULARGE_INTEGER{}), S_OK);
        ASSERT_EQ(stream_->Seek(offset(0), STREAM_SEEK_SET, nullptr), S_OK);
    }
    void TearDown() override
    {
        // Both pointers are let go before CoUninitialize; left to the fixture's destructor, they
        // would be released after COM is shut down.
        stream_.reset();
        probe_.reset();
        CoUninitialize();
    }

    ComPtr<Probe> probe_ = vellum::com::make<Probe>(std::make_shared<ProbeRecord>());
    ComPtr<IStream> stream_;
};

TEST_F(MemoryStreamTest, ReadsWhatWasWrittenFromWhereItSeeks)
{
    ULONG count = 0;
    ASSERT_EQ(stream_->Write("abcdef", 6, &count), S_OK);
    EXPECT_EQ(count, 6u);
    ULARGE_INTEGER position{};
    // Four back from the end of six bytes is position 2.
    ASSERT_EQ(stream_->Seek(offset(-4), STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 2u);
    char read[8] = {};
    // Eight bytes are asked for and four are left: the short read is still S_OK, and the zeros
    // already in read end the string.
    ASSERT_EQ(stream_->Read(read, sizeof read, &count), S_OK);
    EXPECT_EQ(count, 4u) << "only what is left";
    EXPECT_STREQ(read, "cdef");
    // The read ended at 6, so two further is 8: "z" lands there and bytes 6 and 7 are left
    // unwritten.
    ASSERT_EQ(stream_->Seek(offset(2), STREAM_SEEK_CUR, nullptr), S_OK);
    ASSERT_EQ(stream_->Write("z", 1, nullptr), S_OK);
    ASSERT_EQ(stream_->Seek(offset(6), STREAM_SEEK_SET, nullptr), S_OK);
    char gap[3] = {'x', 'x', 'x'};
    ASSERT_EQ(stream_->Read(gap, sizeof gap, &count), S_OK);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(gap[0], 0) << "a gap after seeking beyond the end reads as zeros";
    EXPECT_EQ(gap[2], 'z');
}

TEST_F(MemoryStreamTest, RefusesPositionsBeforeTheStartAndUnknownOrigins)
{
    ULARGE_INTEGER position{};
    EXPECT_EQ(stream_->Seek(offset(-1), STREAM_SEEK_SET, &position), STG_E_INVALIDFUNCTION);
    // 3 is one past STREAM_SEEK_END, the highest origin defined.
    EXPECT_EQ(stream_->Seek(offset(0), 3, &position), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream_->Read(nullptr, 1, nullptr), STG_E_INVALIDPOINTER);
    EXPECT_EQ(stream_->LockRegion(ULARGE_INTEGER{}, ULARGE_INTEGER{}, 0), STG_E_INVALIDFUNCTION);
}

} // namespace
} // namespace vellum::testing
