/*
 * Checks that AddError joins messages with CR LF, that RaiseErrors throws them as one Error and
 * empties the log, and that taken_error_log hands them over without throwing. The log belongs to
 * the calling thread, so tests that log on the main thread first drop whatever an earlier test
 * left there. The threaded tests check that one thread's messages neither reach another thread nor
 * vanish when another one raises.
 */
#include "vellum/tokens/error_log.h"

#include <barrier>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/raised_by.h"
#include "vellum/tokens/error_codes.h"

namespace vellum::testing {
namespace {

TEST(ErrorLogTest, RaisesMessagesSeparatedByCrLfAndEmptiesTheLog)
{
    taken_error_log();
    AddError(u"A");
    AddError(u"B");
    const Error error = raised_by([] { RaiseErrors(u"vl_Picture.DataLoad"); });
    EXPECT_EQ(error.number(), errors::raised_log);
    // The literal pins the value itself, so a changed constant fails here even though the line
    // above still holds.
    EXPECT_EQ(error.number(), -2147220503);
    EXPECT_EQ(error.source(), u"vl_Picture.DataLoad");
    EXPECT_EQ(error.description(), u"A\r\nB");
    EXPECT_TRUE(ErrorLog().empty());
    EXPECT_NO_THROW(RaiseErrors(u"S"));
}

TEST(ErrorLogTest, SingleMessageHasNoSeparator)
{
    taken_error_log();
    AddError(u"only one");
    EXPECT_EQ(ErrorLog(), u"only one");
    EXPECT_EQ(raised_by([] { RaiseErrors(u"S"); }).description(), u"only one");
}

TEST(ErrorLogTest, EmptyMessageOnEmptyLogLeavesNothingToRaise)
{
    taken_error_log();
    // An empty message on an empty log leaves the text empty, which RaiseErrors cannot tell from
    // no message at all.
    AddError(u"");
    EXPECT_TRUE(ErrorLog().empty());
    EXPECT_NO_THROW(RaiseErrors(u"S"));
}

TEST(ErrorLogTest, EmptyMessageAfterOthersLeavesTrailingSeparator)
{
    taken_error_log();
    AddError(u"A");
    AddError(u"");
    // Here the empty message is joined like any other: "A", CR LF, then nothing.
    EXPECT_EQ(raised_by([] { RaiseErrors(u"S"); }).description(), u"A\r\n");
}

TEST(ErrorLogTest, TakingGivesTheMessagesAndEmptiesTheLog)
{
    taken_error_log();
    EXPECT_EQ(taken_error_log(), u"");
    AddError(u"A");
    AddError(u"B");
    EXPECT_EQ(taken_error_log(), u"A\r\nB");
    EXPECT_TRUE(ErrorLog().empty());
    EXPECT_NO_THROW(RaiseErrors(u"S")) << "what was taken is not raised again";
    AddError(u"C");
    EXPECT_EQ(raised_by([] { RaiseErrors(u"S"); }).description(), u"C")
        << "no separator is left from the taken messages";
}

// A WebAssembly build without threads cannot start the threads these need.
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
TEST(ErrorLogTest, FreshThreadHasEmptyLogAndRaisesNothing)
{
    taken_error_log();
    AddError(u"on the main thread");
    bool was_empty = false;
    bool returned = false;
    // An Error that escaped the thread function would end the whole process, so reaching the last
    // line shows that nothing was thrown. The join makes both flags readable afterwards.
    std::thread([&] {
        was_empty = ErrorLog().empty();
        RaiseErrors(u"S");
        returned = true;
    }).join();
    EXPECT_TRUE(was_empty);
    EXPECT_TRUE(returned);
    EXPECT_EQ(taken_error_log(), u"on the main thread");
}

TEST(ErrorLogTest, ThreadsLoggingAtOnceEachRaiseOnlyTheirOwnMessages)
{
    constexpr int message_count = 2000;
    // The barrier serves two rounds: the first makes the logging overlap, the second holds both
    // threads until both logs are full.
    std::barrier start(2);
    const auto log_and_raise = [&](std::u16string prefix, std::u16string& description, std::u16string& expected) {
        start.arrive_and_wait();
        for (int i = 0; i < message_count; ++i) {
            // The letters run from A to Z and start again, so message 26 ends in A like message 0.
            // A lost, foreign or misplaced message changes the joined text.
            std::u16string message = prefix + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
            AddError(message);
            expected += (i == 0 ? u"" : u"\r\n") + message;
        }
        // Both threads have logged everything before either raises.
        start.arrive_and_wait();
        try {
            // If nothing were thrown, description would stay empty and differ from expected.
            RaiseErrors(prefix);
        } catch (const Error& error) {
            description = error.description();
        }
    };
    std::u16string first, first_expected, second, second_expected;
    // std::thread copies its arguments, so the strings to be filled go in through std::ref.
    std::thread one(log_and_raise, u"one-", std::ref(first), std::ref(first_expected));
    std::thread two(log_and_raise, u"two-", std::ref(second), std::ref(second_expected));
    one.join();
    two.join();
    EXPECT_EQ(first, first_expected);
    EXPECT_EQ(second, second_expected);
}

TEST(ErrorLogTest, RaiseOnOneThreadLeavesAnotherThreadsLog)
{
    taken_error_log();
    AddError(u"kept");
    std::thread([] {
        // In a shared log this would follow "kept", and the raise below would empty both.
        AddError(u"other");
        try {
            RaiseErrors(u"S");
        } catch (const Error&) {
        }
    }).join();
    EXPECT_EQ(raised_by([] { RaiseErrors(u"S"); }).description(), u"kept");
}
#endif

} // namespace
} // namespace vellum::testing
