#include "tokens/tokenizer.h"

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "conversions/text.h"
#include "tokens/error_codes.h"
#include "tokens/error_log.h"

namespace vellum::testing {
namespace {

std::string shown(std::u16string_view text) { return utf8_from_utf16(text); }

std::u16string joined(std::initializer_list<std::u16string_view> parts)
{
    std::u16string text;
    for (const std::u16string_view part : parts) {
        text += part;
    }
    return text;
}

// Marks that show whether NextToken wrote an out-parameter.
constexpr std::u16string_view name_mark = u"<name untouched>";
constexpr std::u16string_view value_mark = u"<value untouched>";

struct TokenCase {
    std::u16string_view text;
    std::u16string_view name;
    std::u16string_view value;
    std::u16string_view rest;
};

TEST(TokenizerTest, TakesOneTokenOffTheFront)
{
    const TokenCase cases[] = {
        {u"X0(1)Y0(2)", u"X0", u"1", u"Y0(2)"},
        {u"  X0 ( 1 ) Y0(2)", u"X0", u"1", u"Y0(2)"},
        {u"Circle(X0(1)Y0(2)) Line()", u"Circle", u"X0(1)Y0(2)", u"Line()"},
        {u"(5)X0(1)", u"", u"5", u"X0(1)"},
        {u"X0()", u"X0", u"", u""},
        {u"X0((5))", u"X0", u"(5)", u""},
        {u"X0(1)foo Y0(2)", u"X0", u"1", u"foo Y0(2)"},
        {u"foo Y0(2)", u"foo Y0", u"2", u""},
        {u"a)b(c)", u"a)b", u"c", u""},
        {u"\tX0(1)", u"\tX0", u"1", u""},
        {u"X0(\t1\r\n) \tY0(2) ", u"X0", u"\t1\r\n", u"\tY0(2)"},
        {u"Circle(X0(1)))", u"Circle", u"X0(1)", u")"},
        {u"X0(1)   ", u"X0", u"1", u""},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(shown(c.text));
        take_error_log();
        std::u16string_view text = c.text;
        std::u16string_view name = name_mark;
        std::u16string_view value = value_mark;
        NextToken(text, name, value);
        EXPECT_EQ(std::u16string(name), c.name);
        EXPECT_EQ(std::u16string(value), c.value);
        EXPECT_EQ(std::u16string(text), c.rest);
        EXPECT_EQ(take_error_log(), u"");
    }
}

TEST(TokenizerTest, RestIsAViewIntoTheSameCharacters)
{
    const std::u16string source = u"X0(1) Y0(2)";
    std::u16string_view text = source;
    std::u16string_view name, value;
    NextToken(text, name, value);
    EXPECT_EQ(text.data(), source.data() + 6);
    EXPECT_EQ(name.data(), source.data());
    EXPECT_EQ(value.data(), source.data() + 3);
}

struct UnmatchedCase {
    std::u16string text;
    std::u16string quoted;
};

TEST(TokenizerTest, UnmatchedParenthesisLogsOneMessageAndEmptiesAll)
{
    const std::u16string sixty(60, u'x');
    const std::u16string_view fifty_nine = std::u16string_view(sixty).substr(1);
    const std::u16string_view fifty_seven = fifty_nine.substr(2);
    const std::u16string_view fifty_six = fifty_nine.substr(3);
    const UnmatchedCase cases[] = {
        {u"X0(1", u"(1"},
        {u"abc", u"abc"},
        {u"", u""},
        {u"Circle(X0(1)", u"(X0(1)"},
        {u"X0((1)", u"((1)"},
        // The quote is cut to 57 characters and "..." past 60.
        {sixty, sixty},
        {joined({u"K(", fifty_nine}), joined({u"(", fifty_nine})},
        {joined({u"K(", sixty}), joined({u"(", fifty_six, u"..."})},
        {joined({sixty, u"y"}), joined({fifty_seven, u"..."})},
    };
    for (const UnmatchedCase& c : cases) {
        SCOPED_TRACE(shown(c.text));
        take_error_log();
        std::u16string_view text = c.text;
        std::u16string_view name = name_mark;
        std::u16string_view value = value_mark;
        NextToken(text, name, value);
        EXPECT_TRUE(name.empty());
        EXPECT_TRUE(value.empty());
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(take_error_log(), u"No matching ')' in:\r\n    " + c.quoted);
    }
}

TEST(TokenizerTest, ClosingParenthesisBeforeAnyOpeningThrowsAndChangesNothing)
{
    for (const std::u16string_view original : {u")", u"5)", u"abc)def", u" ) "}) {
        SCOPED_TRACE(shown(original));
        take_error_log();
        std::u16string_view text = original;
        std::u16string_view name = name_mark;
        std::u16string_view value = value_mark;
        try {
            NextToken(text, name, value);
            ADD_FAILURE() << "no error thrown";
        } catch (const Error& error) {
            EXPECT_EQ(error.number(), errors::invalid_argument);
        }
        EXPECT_EQ(text.data(), original.data());
        EXPECT_EQ(text.size(), original.size());
        EXPECT_EQ(name, name_mark);
        EXPECT_EQ(value, value_mark);
        EXPECT_EQ(take_error_log(), u"");
    }
}

TEST(TokenizerTest, TakesApartTextsFarBeyondSixteenBitLengths)
{
    constexpr int token_count = 20000;
    std::u16string source;
    for (int i = 0; i < token_count; ++i) {
        const std::u16string number = utf16_from_utf8(std::to_string(i));
        source += joined({u"K", number, u"(", number, u") "});
    }
    ASSERT_GT(source.size(), 100000u);
    std::u16string_view text = source;
    for (int i = 0; i < token_count; ++i) {
        std::u16string_view name, value;
        NextToken(text, name, value);
        const std::u16string number = utf16_from_utf8(std::to_string(i));
        ASSERT_EQ(std::u16string(name), joined({u"K", number}));
        ASSERT_EQ(std::u16string(value), number);
    }
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(take_error_log(), u"");
}

TEST(TokenizerTest, TakesValuesLongerAndDeeperThanSixteenBits)
{
    const std::u16string nested = std::u16string(40000, u'(') + u"1" + std::u16string(40000, u')');
    const std::u16string source = u"Deep(" + nested + u")Next(2)";
    std::u16string_view text = source;
    std::u16string_view name, value;
    NextToken(text, name, value);
    EXPECT_EQ(std::u16string(name), u"Deep");
    EXPECT_EQ(std::u16string(value), nested);
    EXPECT_EQ(std::u16string(text), u"Next(2)");
}

} // namespace
} // namespace vellum::testing
