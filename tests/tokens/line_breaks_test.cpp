/*
 * Checks that drop_line_breaks removes each CR and LF from a string in place and leaves the other
 * bytes in order. A table covers chosen edge cases, then random texts are compared with the result
 * of without_line_breaks, a plain byte-by-byte filter.
 */
#include "vellum/tokens/line_breaks.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

namespace vellum::testing {
namespace {

std::string without_line_breaks(std::string bytes)
{
    std::erase_if(bytes, [](char c) { return c == '\r' || c == '\n'; });
    return bytes;
}

TEST(LineBreaksTest, DropsEveryCrAndLfAndKeepsEveryOtherByte)
{
    // In the block edge case the CR sits at offset 15, the last byte of a 16-byte block, and the
    // LF at offset 32, the first byte of a later one. The last case gives its length, 7, because a
    // NUL would otherwise end the literal; \x8d and \x8a are CR and LF with the top bit set.
    const struct Case {
        const char* name;
        std::string bytes;
        std::string kept;
    } cases[] = {
        {"empty", "", ""},
        {"only breaks", "\r\n\n\r", ""},
        {"CR LF lines", "Circle()\r\nLine()\r\n", "Circle()Line()"},
        {"breaks at a block's edges", std::string(15, 'a') + "\r" + std::string(16, 'b') + "\n" + "c",
            std::string(15, 'a') + std::string(16, 'b') + "c"},
        {"more breaks than a block before the first byte kept", std::string(40, '\n') + "Ellipse()", "Ellipse()"},
        {"bytes near CR and LF, NUL and 8-bit ones", std::string("\x0c\x0b\x0e\x8d\x8a\0\x0d", 7) + "x",
            std::string("\x0c\x0b\x0e\x8d\x8a\0", 6) + "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = c.bytes;
        drop_line_breaks(bytes);
        EXPECT_EQ(bytes, c.kept);
    }
}

// Blocks are stored whole behind the bytes being read: runs of breaks of
// any length, anywhere from the first byte on, in texts long enough that
// the bytes kept fall far behind those read.
TEST(LineBreaksTest, DropsRunsOfAnyLengthAnywhere)
{
    // The fixed seed makes a failing round come up again on the next run.
    std::mt19937 random(20261225);
    // Zero is allowed, so two runs can meet and form one longer than 40.
    std::uniform_int_distribution<int> kept_between(0, 24);
    std::uniform_int_distribution<int> run_length(1, 40);
    std::uniform_int_distribution<int> any_byte(0, 255);
    std::bernoulli_distribution carriage_return;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::string bytes;
        // Even rounds start with a run of breaks, odd ones with the stretch of other bytes.
        bool breaks_first = round % 2 == 0;
        while (bytes.size() < 5000) {
            if (breaks_first) {
                for (int n = run_length(random); n > 0; --n) {
                    bytes += carriage_return(random) ? '\r' : '\n';
                }
            }
            breaks_first = true;
            for (int n = kept_between(random); n > 0; --n) {
                // This may itself be a CR or LF, so single breaks also turn up among the kept
                // bytes.
                bytes += static_cast<char>(any_byte(random));
            }
        }
        // Worked out first, since the next call changes bytes.
        const std::string expected = without_line_breaks(bytes);
        drop_line_breaks(bytes);
        EXPECT_EQ(bytes, expected);
    }
}

} // namespace
} // namespace vellum::testing
