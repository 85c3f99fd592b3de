/*
 * Tests the conversions between UTF-16 text and two byte encodings, UTF-8 and Latin-1. Valid text
 * must survive both ways, while input that can't be represented is replaced and never stops the
 * conversion: U+FFFD stands in for bad UTF-8 and lone surrogates, a question mark for what Latin-1
 * lacks.
 */
#include "vellum/conversions/text.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace vellum::testing {
namespace {

TEST(TextTest, Utf8AndUtf16CarryEveryLengthOfCharacterBothWays)
{
    // The characters sit at the edges of each length: U+07FF is the last with two bytes, U+0800
    // the first with three, U+FFFF the last with three and U+10FFFF the last of all.
    const struct Case {
        const char* name;
        std::u16string_view utf16;
        std::string_view utf8;
    } cases[] = {
        {"empty", u"", ""},
        {"ASCII", u"Circle(X0(1))", "Circle(X0(1))"},
        {"two bytes", u"\u00E9\u07FF", "\xC3\xA9\xDF\xBF"},
        {"three bytes", u"\u0800\u20AC\uFFFF", "\xE0\xA0\x80\xE2\x82\xAC\xEF\xBF\xBF"},
        {"four bytes, a surrogate pair", u"\U0001F600\U0010FFFF", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
        {"a NUL inside", std::u16string_view(u"a\0b", 3), std::string_view("a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8_from_utf16(c.utf16), c.utf8);
        EXPECT_EQ(utf16_from_utf8(c.utf8), c.utf16);
    }
}

TEST(TextTest, MalformedUtf8BecomesOneReplacementForEachBadByte)
{
    // Replacements go by byte, not by sequence: E2 82 cut short gives two. F4 90 80 80 would
    // decode to 0x110000, one past the last character, and gives four. The first literal is split
    // because b is a hex digit and would join the \x80 escape.
    const struct Case {
        const char* name;
        std::string_view utf8;
        std::u16string_view utf16;
    } cases[] = {
        {"a lone continuation byte",
            "a\x80"
            "b",
            u"a\uFFFDb"},
        {"an overlong encoding", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"an overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"a sequence cut off at the end", "x\xE2\x82", u"x\uFFFD\uFFFD"},
        {"a sequence cut off by another character", "\xE2\x82z", u"\uFFFD\uFFFDz"},
        {"an encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"lead bytes that no character has", "\xF5\x80\x80\xFF\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf16_from_utf8(c.utf8), c.utf16);
    }
}

TEST(TextTest, UnpairedSurrogatesBecomeReplacementCharactersInUtf8)
{
    const struct Case {
        const char* name;
        std::u16string_view utf16;
        std::string_view utf8;
    } cases[] = {
        {"a high surrogate at the end", u"a\xD83D", "a\xEF\xBF\xBD"},
        {"a low surrogate alone",
            u"\xDE00"
            "b",
            "\xEF\xBF\xBD"
            "b"},
        {"a pair the wrong way round", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8_from_utf16(c.utf16), c.utf8);
    }
}

TEST(TextTest, Latin1IsOneByteForEachCodeUnitAndQuestionMarksAbove255)
{
    std::string every_byte;
    // An int counter, since an 8-bit one could never reach 256 and end the loop.
    for (int byte = 0; byte < 256; ++byte) {
        every_byte += static_cast<char>(byte);
    }
    const std::u16string text = text_from_latin1(every_byte);
    ASSERT_EQ(text.size(), 256u);
    for (std::size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(text[i], static_cast<char16_t>(i));
    }
    EXPECT_EQ(latin1_from_text(text), every_byte);

    // U+00FF is the last code unit that fits in a byte and U+0100 the first that doesn't.
    EXPECT_EQ(latin1_from_text(u"\u00FF\u0100\u20ACz"), "\xFF??z");
    std::string bytes = "kept ";
    append_latin1(bytes, u"\u00E9\u4E00");
    EXPECT_EQ(bytes, "kept \xE9?");
}

} // namespace
} // namespace vellum::testing
