// The portable conversions against the standard library's, which this
// toolchain has: the WebAssembly build, whose libc++ has none, uses the
// portable ones and must give what the native build gives.

#include "vellum/format/float_chars.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "vellum/conversions/bit_cast.h"

namespace vellum {
namespace {

// The reading tests go through these three, since one text can end at a different place, or be
// refused, depending on the format asked for.
constexpr std::array formats{std::chars_format::general, std::chars_format::fixed, std::chars_format::scientific};

// Any value other than fixed and scientific falls through to "general", which suffices for the
// three in formats.
const char* format_name(std::chars_format format)
{
    return format == std::chars_format::fixed        ? "fixed"
           : format == std::chars_format::scientific ? "scientific"
                                                     : "general";
}

// Both readings of text agree on the result, the end and, when a value was
// read, its bits; a value is left as it was when nothing was read.
::testing::AssertionResult read_alike(const std::string& text, std::chars_format format)
{
    // The exponent bits are all ones and the fraction is not zero, so this is a NaN. It equals
    // nothing, itself included, so every check on it has to compare bits.
    constexpr uint32_t untouched = 0x7F80DEADu;
    float expected = bit_cast<float>(untouched);
    float actual = bit_cast<float>(untouched);
    const char* const first = text.data();
    const char* const last = first + text.size();
    const std::from_chars_result standard = std::from_chars(first, last, expected, format);
    const std::from_chars_result portable = portable_from_chars(first, last, actual, format);
    // Comparing bits tells -0 from 0 and lets a NaN match itself, neither of which == would do.
    // When the standard reading failed there is no value to compare.
    const bool same_value = standard.ec != std::errc() || bit_cast<uint32_t>(expected) == bit_cast<uint32_t>(actual);
    // On failure ptr still counts: a text that is no number ends at first, while one out of range,
    // such as "1e39", ends after its last character.
    if (standard.ec == portable.ec && standard.ptr == portable.ptr && same_value &&
        (portable.ec == std::errc() || bit_cast<uint32_t>(actual) == untouched)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "'" << text << "' as " << format_name(format) << ": standard "
                                         << static_cast<int>(standard.ec) << " at " << standard.ptr - first << " bits "
                                         << std::hex << bit_cast<uint32_t>(expected) << ", portable " << std::dec
                                         << static_cast<int>(portable.ec) << " at " << portable.ptr - first << " bits "
                                         << std::hex << bit_cast<uint32_t>(actual);
}

std::string standard_text(float value, int precision)
{
    // The longest request is 112 digits: a sign, a point, the digits and "e-45" come to 118
    // characters.
    char buffer[160];
    return std::string(buffer,
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision).ptr);
}

std::string portable_text(float value, int precision)
{
    char buffer[160];
    const std::to_chars_result result = portable_to_chars(buffer, buffer + sizeof buffer, value, precision);
    // This has to be an EXPECT, because a failed ASSERT returns without a value and the function
    // returns a string.
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, result.ptr);
}

TEST(FloatCharsTest, WritesEveryKindOfSingleAsTheStandardLibraryDoes)
{
    std::mt19937 random(20251107);
    std::uniform_int_distribution<int> precision(1, 12);
    for (int i = 0; i < 1'000'000; ++i) {
        // Every 32-bit pattern is a single, so random bits spread over all exponents, the
        // subnormals and both signs.
        const float value = bit_cast<float>(static_cast<uint32_t>(random()));
        // How the sign and payload of a NaN are spelled is left to the implementation, so there is
        // no one text to match.
        if (std::isnan(value)) {
            continue;
        }
        // Half the rounds take the seven digits that single_text is tested for, the others a
        // random count up to 12.
        const int digits = i % 2 == 0 ? 7 : precision(random);
        ASSERT_EQ(portable_text(value, digits), standard_text(value, digits))
            << std::hexfloat << value << " " << digits;
    }
    // 1e-45f is the smallest subnormal, 2^-149, and 3.4028235e38f the largest finite single. No
    // single has more than 112 significant decimal digits, so at that precision nothing is rounded
    // and the texts are exact.
    for (const float value : {0.0f, -0.0f, HUGE_VALF, -HUGE_VALF, 1e-45f, 3.4028235e38f}) {
        EXPECT_EQ(portable_text(value, 7), standard_text(value, 7)) << value;
        EXPECT_EQ(portable_text(value, 112), standard_text(value, 112)) << value;
    }
}

TEST(FloatCharsTest, WritesTheFewestDigitsAsTheStandardLibraryDoes)
{
    // Every 61st subnormal, then singles of every kind, powers of two among them.
    const auto alike = [](float value) {
        char standard[64];
        char portable[64];
        // Without a precision, to_chars gives the fewest digits that read back as the value, and
        // the closest of equally short ones. Equal texts therefore mean the same choice of digits,
        // not only the same length.
        const std::string expected(standard,
            std::to_chars(standard, standard + sizeof standard, value, std::chars_format::general).ptr);
        const std::string actual(portable, portable_to_chars(portable, portable + sizeof portable, value).ptr);
        if (expected == actual) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "standard " << expected << ", portable " << actual;
    };
    // 0x00800000 is the smallest normal single, so the loop stays among the subnormals.
    for (uint32_t bits = 1; bits < 0x00800000u; bits += 61) {
        ASSERT_TRUE(alike(bit_cast<float>(bits))) << bits;
    }
    std::mt19937 random(20251111);
    for (int i = 0; i < 200'000; ++i) {
        const float value = bit_cast<float>(static_cast<uint32_t>(random()));
        if (!std::isnan(value)) {
            ASSERT_TRUE(alike(value)) << std::hexfloat << value;
        }
    }
    // Below a power of two the singles lie twice as close as above it, so the range of decimals
    // that read back as it is lopsided. The exponents run from the smallest subnormal to the
    // largest finite power.
    for (int exponent = -149; exponent < 128; ++exponent) {
        ASSERT_TRUE(alike(std::ldexp(1.0f, exponent))) << exponent;
    }
}

TEST(FloatCharsTest, ReadsWrittenSinglesAsTheStandardLibraryDoes)
{
    std::mt19937 random(20251108);
    std::uniform_int_distribution<int> precision(1, 12);
    for (int i = 0; i < 500'000; ++i) {
        const float value = bit_cast<float>(static_cast<uint32_t>(random()));
        char buffer[64];
        // Both texts share one buffer. The elements are built in order and each string copies its
        // characters before the next to_chars overwrites them. Infinities and NaNs stay in, so
        // their texts are read as well.
        const std::string texts[] = {
            std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr),
            std::string(buffer,
                std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision(random))
                    .ptr),
        };
        for (const std::string& text : texts) {
            for (const std::chars_format format : formats) {
                // The format need not fit the text: "1.5e+10" read as fixed must give 1.5 and stop
                // before the 'e'.
                ASSERT_TRUE(read_alike(text, format));
            }
        }
    }
}

TEST(FloatCharsTest, ReadsDigitRunsNearEveryLimitAsTheStandardLibraryDoes)
{
    // Up to 40 digits at exponents around overflow, subnormals, underflow
    // and the halfway points between singles.
    std::mt19937 random(20251109);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> length(1, 40);
    // Both ends go out of range: 40 digits with e-90 stay below 1e-50, under the smallest
    // subnormal, and a single nonzero digit with e60 is far above the largest single.
    std::uniform_int_distribution<int> exponent(-90, 60);
    for (int i = 0; i < 500'000; ++i) {
        std::string text = i % 3 == 0 ? "-" : "";
        const int count = length(random);
        // A point equal to count is never reached by k, so some even rounds have no point, as all
        // odd rounds do.
        const int point = std::uniform_int_distribution<int>(0, count)(random);
        for (int k = 0; k < count; ++k) {
            if (k == point && i % 2 == 0) {
                text += '.';
            }
            text += static_cast<char>('0' + digit(random));
        }
        text += 'e';
        text += std::to_string(exponent(random));
        for (const std::chars_format format : formats) {
            ASSERT_TRUE(read_alike(text, format));
        }
    }
}

TEST(FloatCharsTest, ReadsAnyShortTextAsTheStandardLibraryDoes)
{
    // Every character that the pattern or strtof's wider one gives meaning to.
    constexpr std::string_view alphabet = "0123456789.-+eEinfINFtyYaAnN()_x pP";
    std::mt19937 random(20251110);
    // Both bounds of the distribution are included, hence the - 1.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 12);
    for (int i = 0; i < 1'000'000; ++i) {
        std::string text;
        for (int k = length(random); k > 0; --k) {
            text += alphabet[pick(random)];
        }
        ASSERT_TRUE(read_alike(text, formats[static_cast<std::size_t>(i) % formats.size()]));
    }
    // Unfinished or overlong forms must stop at the same character: "nan(" ends before the
    // parenthesis and "infinit" after "inf". "+1" and " 1" are refused, as from_chars takes
    // neither a plus sign nor leading space. 1e-46 lies below half the smallest subnormal and
    // 1e-45 above it; 3.4028236e38 is just past the point where rounding overflows.
    for (const char* text : {"nan", "-nan", "NaN(abc_1)", "nan(", "nan()", "nan(a b)", "inf", "-Infinity", "infinit",
             "INFINITYx", "+1", "1e", "1e+", "1e+5x", ".e5", "-.5", "5.", "0x1p3", " 1", "1e-46", "1e-45",
             "3.4028236e38", "1e39", "00000000000000000000000000000000000000000000001"}) {
        for (const std::chars_format format : formats) {
            EXPECT_TRUE(read_alike(text, format));
        }
    }
}

} // namespace
} // namespace vellum
