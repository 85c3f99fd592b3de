/*
 * Checks how BSTRs are laid out and measured: a byte count in front, a terminator behind that no
 * length includes, and null accepted as a string of length zero. Each allocated string is asserted
 * to be non-null before it is read, and freed at the end of its test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "vellum/platform_api/com.h"

namespace vellum::testing {
namespace {

TEST(SysStringTest, LengthsCountCharactersAndBytesWithoutTheTerminator)
{
    BSTR text = SysAllocString(u"Vellum");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 6u);
    EXPECT_EQ(SysStringByteLen(text), 12u);
    uint32_t prefix = 0;
    std::memcpy(&prefix, reinterpret_cast<const char*>(text) - 4, 4);
    EXPECT_EQ(prefix, 12u) << "the byte length sits in the 32 bits before the text";
    EXPECT_EQ(text[6], u'\0');
    SysFreeString(text);
}

TEST(SysStringTest, EmbeddedNulsAreKeptAndCounted)
{
    // Has no terminator of its own, so the one checked at text[5] must come from the allocation.
    constexpr char16_t source[] = {u'a', u'\0', u'b', u'\0', u'c'};
    BSTR text = SysAllocStringLen(source, 5);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 5u);
    EXPECT_EQ(std::u16string_view(text, 5), std::u16string_view(source, 5));
    EXPECT_EQ(text[5], u'\0');
    SysFreeString(text);
}

TEST(SysStringTest, NullTextGivesZeroedCharactersOrNullString)
{
    BSTR zeros = SysAllocStringLen(nullptr, 3);
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(SysStringLen(zeros), 3u);
    // Compares four characters: the three asked for and the terminator.
    EXPECT_EQ(std::u16string_view(zeros, 4), std::u16string_view(u"\0\0\0\0", 4));
    SysFreeString(zeros);

    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);
}

TEST(SysStringTest, OddByteLengthIsKeptAndCharacterLengthRoundsDown)
{
    BSTR bytes = SysAllocStringByteLen("abc", 3);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(SysStringByteLen(bytes), 3u);
    // 3 bytes / 2 bytes per character = 1, the odd byte being dropped.
    EXPECT_EQ(SysStringLen(bytes), 1u);
    // A whole 16-bit terminator follows the odd byte, so 3 + 2 = 5 bytes are compared.
    EXPECT_EQ(std::memcmp(bytes, "abc\0\0", 5), 0);
    SysFreeString(bytes);
}

TEST(SysStringTest, EmptyStringIsNotNull)
{
    BSTR empty = SysAllocString(u"");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SysStringLen(empty), 0u);
    EXPECT_EQ(empty[0], u'\0');
    SysFreeString(empty);
}

} // namespace
} // namespace vellum::testing
