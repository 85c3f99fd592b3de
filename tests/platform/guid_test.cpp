/*
 * Checks the conversions between a GUID and its braced text in both directions. One sample value
 * with distinct digits is written out, read back, and used as a marker that a failed read leaves
 * its output untouched.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "vellum/platform_api/com.h"

namespace vellum::testing {
namespace {

constexpr GUID sample{0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

TEST(GuidTest, TextFormIsBracedUpperCaseInByteOrder)
{
    // 38 characters and the terminating null; one place fewer gives 0 below.
    OLECHAR text[39];
    ASSERT_EQ(StringFromGUID2(sample, text, 39), 39);
    EXPECT_EQ(std::u16string_view(text), u"{01234567-89AB-CDEF-0123-456789ABCDEF}");
    EXPECT_EQ(StringFromGUID2(sample, text, 38), 0);
    OLECHAR standard[39];
    StringFromGUID2(IID_IDispatch, standard, 39);
    EXPECT_EQ(std::u16string_view(standard), u"{00020400-0000-0000-C000-000000000046}");
}

TEST(GuidTest, TextReadsBackInEitherCase)
{
    CLSID read{};
    ASSERT_EQ(CLSIDFromString(u"{01234567-89ab-cdef-0123-456789ABCDEF}", &read), S_OK);
    EXPECT_TRUE(IsEqualGUID(read, sample));
}

TEST(GuidTest, MalformedTextIsAClassStringError)
{
    // In turn: empty, no braces, a G among the hex digits, an underscore for the last hyphen, and
    // a character after the closing brace.
    for (const char16_t* text :
        {u"", u"01234567-89AB-CDEF-0123-456789ABCDEF", u"{01234567-89AB-CDEF-0123-456789ABCDEG}",
            u"{01234567-89AB-CDEF-0123_456789ABCDEF}", u"{01234567-89AB-CDEF-0123-456789ABCDEF}x"}) {
        SCOPED_TRACE(std::u16string_view(text).size());
        CLSID read = sample;
        EXPECT_EQ(CLSIDFromString(text, &read), CO_E_CLASSSTRING);
        EXPECT_TRUE(IsEqualGUID(read, sample)) << "the output is left alone";
        IID iid{};
        EXPECT_EQ(IIDFromString(text, &iid), E_INVALIDARG);
    }
}

} // namespace
} // namespace vellum::testing
