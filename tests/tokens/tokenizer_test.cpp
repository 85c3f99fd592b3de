/*
 * Checks the three outcomes of NextToken: it takes one name(value) token off the front of a view,
 * or logs an unmatched parenthesis and empties all its views, or throws and changes nothing.
 * Tables of fixed cases state each outcome. After them ruled_token, a simple model that reads one
 * unit at a time, supplies the expected result for a large set of generated texts. The last tests
 * go past 16-bit lengths and depths.
 */
#include "vellum/tokens/tokenizer.h"

#include <cstddef>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/code_unit_texts.h"
#include "vellum/conversions/text.h"
#include "vellum/tokens/error_codes.h"
#include "vellum/tokens/error_log.h"

namespace vellum::testing {
namespace {

// Trace messages go to an ostream, which takes no UTF-16 text.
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

// Every case runs over UTF-16 text and over bytes; parts given back are
// compared as UTF-16, one code unit a byte.
template <typename Unit>
class TokenizerTest : public ::testing::Test {
protected:
    using Text = std::basic_string<Unit>;
    using View = std::basic_string_view<Unit>;

    static Text units(std::u16string_view text) { return as_units<Unit>(text); }

    // One call on a case's text, name and value marked beforehand.
    struct MarkedCall {
        explicit MarkedCall(std::u16string_view case_text)
            : source(units(case_text))
            , name_marked(units(name_mark))
            , value_marked(units(value_mark))
        {
        }
        // Kept apart from the constructor, so that after a throw the object still exists and its
        // views can be examined.
        void run() { NextToken(text, name, value); }

        const Text source;
        const Text name_marked;
        const Text value_marked;
        View text = source;
        // Starts on the marked text, so a test can tell by the data pointer whether NextToken
        // assigned it.
        View name = name_marked;
        View value = value_marked;
    };
};
TYPED_TEST_SUITE(TokenizerTest, CodeUnitTypes, CodeUnitName);

struct TokenCase {
    std::u16string_view text;
    std::u16string_view name;
    std::u16string_view value;
    std::u16string_view rest;
};

// The name runs to the first "(", the value to the ")" that matches it, and only spaces are
// trimmed from the ends: "  X0 ( 1 ) Y0(2)" gives "X0", "1" and "Y0(2)", while a tab stays. What
// follows the token is not judged yet: "X0(1)foo Y0(2)" leaves "foo Y0(2)", from which the next
// call would take the name "foo Y0".
TYPED_TEST(TokenizerTest, TakesOneTokenOffTheFront)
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
        // Code units from 128 to 255 are ordinary characters; a byte of
        // such a value reads as that code unit.
        {u"\u00E9t\u00E9(\u00FF(\u0080))\u00A0", u"\u00E9t\u00E9", u"\u00FF(\u0080)", u"\u00A0"},
        // Longer than one 16-byte block, with the closing parenthesis
        // after a block whose ")" cannot close the depth.
        {u"Rectangle(X1(10)Y1(20)X2(110)Y2(220)DrawWidth(3)ForeColor(255))Line()", u"Rectangle",
            u"X1(10)Y1(20)X2(110)Y2(220)DrawWidth(3)ForeColor(255)", u"Line()"},
        {u"K(((((((((((((((((1))))))))))))))))))", u"K", u"((((((((((((((((1))))))))))))))))", u")"},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(shown(c.text));
        taken_error_log();
        typename TestFixture::MarkedCall call(c.text);
        call.run();
        EXPECT_EQ(as_text(call.name), c.name);
        EXPECT_EQ(as_text(call.value), c.value);
        EXPECT_EQ(as_text(call.text), c.rest);
        EXPECT_EQ(taken_error_log(), u"");
    }
}

TYPED_TEST(TokenizerTest, RestIsAViewIntoTheSameCharacters)
{
    // A typed test's body belongs to a class template, so inherited names need this-> or
    // TestFixture::.
    const auto source = this->units(u"X0(1) Y0(2)");
    typename TestFixture::View text = source;
    typename TestFixture::View name, value;
    NextToken(text, name, value);
    // In "X0(1) Y0(2)" the token fills offsets 0 to 4 and the space is at 5, so the rest starts at
    // 6 and the value at 3. Comparing pointers shows that no characters were copied.
    EXPECT_EQ(text.data(), source.data() + 6);
    EXPECT_EQ(name.data(), source.data());
    EXPECT_EQ(value.data(), source.data() + 3);
}

// quoted is the part of the text that the message repeats: from the first "(" on, or the whole
// text when it has none.
struct UnmatchedCase {
    std::u16string text;
    std::u16string quoted;
};

TYPED_TEST(TokenizerTest, UnmatchedParenthesisLogsOneMessageAndEmptiesAll)
{
    // The lengths lie on both sides of the limit. "(" and fifty_nine make 60 characters, quoted
    // whole; "(" and sixty make 61, so the quote becomes "(", fifty_six and "...", which is 60
    // again.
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
        {u"\u00C7(\u00FE", u"(\u00FE"},
        // The quote is cut to 57 characters and "..." past 60.
        {sixty, sixty},
        {joined({u"K(", fifty_nine}), joined({u"(", fifty_nine})},
        {joined({u"K(", sixty}), joined({u"(", fifty_six, u"..."})},
        {joined({sixty, u"y"}), joined({fifty_seven, u"..."})},
    };
    for (const UnmatchedCase& c : cases) {
        SCOPED_TRACE(shown(c.text));
        taken_error_log();
        typename TestFixture::MarkedCall call(c.text);
        call.run();
        EXPECT_TRUE(call.name.empty());
        EXPECT_TRUE(call.value.empty());
        EXPECT_TRUE(call.text.empty());
        EXPECT_EQ(taken_error_log(), u"No matching ')' in:\r\n    " + c.quoted);
    }
}

TYPED_TEST(TokenizerTest, ClosingParenthesisBeforeAnyOpeningThrowsAndChangesNothing)
{
    // None of these has a "(" at all. With one further on, the early ")" is just part of the name,
    // as in "a)b(c)". The last text puts its ")" at offset 16, right after the first sixteen
    // units.
    for (const std::u16string_view original : {u")", u"5)", u"abc)def", u" ) ", u"0123456789abcdef)"}) {
        SCOPED_TRACE(shown(original));
        taken_error_log();
        typename TestFixture::MarkedCall call(original);
        try {
            call.run();
            ADD_FAILURE() << "no error thrown";
        } catch (const Error& error) {
            EXPECT_EQ(error.number(), errors::invalid_argument);
        }
        // Pointers and size are compared, not characters, so even a view of equal text elsewhere
        // would fail.
        EXPECT_EQ(call.text.data(), call.source.data());
        EXPECT_EQ(call.text.size(), call.source.size());
        EXPECT_EQ(call.name.data(), call.name_marked.data());
        EXPECT_EQ(call.value.data(), call.value_marked.data());
        EXPECT_EQ(taken_error_log(), u"");
    }
}

// What NextToken gives for text, by its rules taken one unit at a time:
// the parts, or that it throws, or that it logs and empties all.
struct RuledToken {
    bool throws = false;
    bool unmatched = false;
    std::u16string name, value, rest;

    bool operator==(const RuledToken&) const = default;
};

std::u16string spaces_trimmed(std::u16string_view text)
{
    // A text of nothing but spaces gives npos, and substr would throw on that, hence the early
    // empty result. For " a b " first is 1 and the last is 3, so three units are kept.
    const std::size_t first = text.find_first_not_of(u' ');
    return first == text.npos ? u"" : std::u16string(text.substr(first, text.find_last_not_of(u' ') - first + 1));
}

RuledToken ruled_token(std::u16string_view text)
{
    RuledToken token;
    const std::size_t open = text.find(u'(');
    // Depth starts at 1, as if the first "(" had been counted. In "X0((5))" open is 2, depth goes
    // to 2 at offset 3, to 1 at 5 and to 0 at 6, so the value is the three units "(5)".
    std::ptrdiff_t depth = 1;
    // Without a "(" the scan covers the whole text from its start, and the first ")" brings depth
    // to 0, which is the throwing case.
    for (std::size_t at = open == text.npos ? 0 : open + 1; at < text.size(); ++at) {
        depth += (text[at] == u'(') - (text[at] == u')');
        if (depth == 0) {
            if (open == text.npos) {
                token.throws = true;
            } else {
                token.name = spaces_trimmed(text.substr(0, open));
                token.value = spaces_trimmed(text.substr(open + 1, at - open - 1));
                token.rest = spaces_trimmed(text.substr(at + 1));
            }
            return token;
        }
    }
    // Depth never came back to 0: either a "(" stayed open or the text has no parenthesis.
    token.unmatched = true;
    return token;
}

// The block scans read a text's last units as whole or half blocks that
// overlap: every text of up to eight units of "(", ")", space and a letter,
// and longer random ones up to three blocks, against the rules.
TYPED_TEST(TokenizerTest, TakesEveryShortTextAsItsRulesSay)
{
    constexpr std::u16string_view alphabet = u"() a";
    std::vector<std::u16string> texts = {u""};
    // The list grows while it is read: each text shorter than eight units adds four that are one
    // unit longer. Lengths never fall along the list, so the loop can stop at the first text of
    // eight, with 87381 texts made. It goes by index because push_back may move the elements.
    for (std::size_t start = 0; start < texts.size() && texts[start].size() < 8; ++start) {
        for (const char16_t c : alphabet) {
            texts.push_back(texts[start] + c);
        }
    }
    std::mt19937 random(20261225);
    std::uniform_int_distribution<std::size_t> length(9, 48);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int i = 0; i < 100000; ++i) {
        std::u16string text(length(random), u' ');
        for (char16_t& c : text) {
            c = alphabet[pick(random)];
        }
        texts.push_back(text);
    }
    for (const std::u16string& original : texts) {
        const RuledToken expected = ruled_token(original);
        taken_error_log();
        // Needs a name of its own, since the views below point into it.
        const auto source = this->units(original);
        typename TestFixture::View text = source;
        typename TestFixture::View name, value;
        RuledToken got;
        try {
            NextToken(text, name, value);
            // NextToken returns normally in the unmatched case too, so only the log tells it from
            // a token taken.
            got.unmatched = !taken_error_log().empty();
            got.name = as_text(name);
            got.value = as_text(value);
            got.rest = as_text(text);
        } catch (const Error&) {
            got.throws = true;
        }
        // Only the kind of failure is compared here; the two tests above check what the views hold
        // after one.
        if (expected.unmatched || expected.throws) {
            ASSERT_EQ(got.unmatched, expected.unmatched) << shown(original);
            ASSERT_EQ(got.throws, expected.throws) << shown(original);
        } else {
            // ASSERT ends the test at the first mismatch, so one fault does not print thousands of
            // failures.
            ASSERT_EQ(got, expected) << shown(original);
        }
    }
}

TYPED_TEST(TokenizerTest, TakesApartTextsFarBeyondSixteenBitLengths)
{
    constexpr int token_count = 20000;
    std::u16string source;
    for (int i = 0; i < token_count; ++i) {
        const std::u16string number = utf16_from_utf8(std::to_string(i));
        // A token is four units plus its number twice, such as "K7(7) ", which makes 257780 units
        // in all.
        source += joined({u"K", number, u"(", number, u") "});
    }
    ASSERT_GT(source.size(), 100000u);
    const auto units = this->units(source);
    typename TestFixture::View text = units;
    for (int i = 0; i < token_count; ++i) {
        typename TestFixture::View name, value;
        NextToken(text, name, value);
        const std::u16string number = utf16_from_utf8(std::to_string(i));
        ASSERT_EQ(as_text(name), joined({u"K", number}));
        ASSERT_EQ(as_text(value), number);
    }
    // The space after the last token is trimmed with it, so nothing remains.
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(taken_error_log(), u"");
}

TYPED_TEST(TokenizerTest, TakesValuesLongerAndDeeperThanSixteenBits)
{
    // The value is 80001 units long, past 65535, and depth reaches 40001 with the outer
    // parenthesis, past the 32767 of a signed 16-bit count.
    const std::u16string nested = std::u16string(40000, u'(') + u"1" + std::u16string(40000, u')');
    const auto source = this->units(u"Deep(" + nested + u")Next(2)");
    typename TestFixture::View text = source;
    typename TestFixture::View name, value;
    NextToken(text, name, value);
    EXPECT_EQ(as_text(name), u"Deep");
    EXPECT_EQ(as_text(value), nested);
    EXPECT_EQ(as_text(text), u"Next(2)");
}

} // namespace
} // namespace vellum::testing
