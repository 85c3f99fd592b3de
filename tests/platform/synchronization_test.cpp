// Events and the wait that serves calls.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "vellum/platform_api/com.h"

namespace vellum::testing {
namespace {

using namespace std::chrono_literals;

// An event handle, closed at the end of the scope.
class EventHandle {
public:
    // Creates an unnamed event; a name is refused, as WrongUseIsRefused checks.
    EventHandle(bool manual_reset, bool signalled)
        : handle_(CreateEventW(nullptr, manual_reset ? TRUE : FALSE, signalled ? TRUE : FALSE, nullptr))
    {
    }
    // A copy would close the same handle a second time.
    EventHandle(const EventHandle&) = delete;
    EventHandle& operator=(const EventHandle&) = delete;
    ~EventHandle() { CloseHandle(handle_); }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// Puts the test's thread into an apartment, without which the wait answers CO_E_NOTINITIALIZED.
// Expecting S_OK also catches an initialization left over on the thread, which would give S_FALSE.
class WaitTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK); }
    void TearDown() override { CoUninitialize(); }
};

TEST_F(WaitTest, AnswersTheFirstSignalledHandleAndResetsOnlyAutoResetEvents)
{
    struct Case {
        const char* name;
        bool manual_reset;
        // What a second wait gives with no new SetEvent: the first wait has used up an auto-reset
        // event, while a manual-reset one stays signalled.
        HRESULT second_wait;
    };
    const Case cases[] = {{"auto reset", false, RPC_S_CALLPENDING}, {"manual reset", true, S_OK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventHandle quiet(c.manual_reset, false);
        EventHandle set(c.manual_reset, false);
        ASSERT_EQ(SetEvent(set.get()), TRUE);
        HANDLE handles[] = {quiet.get(), set.get()};
        // No valid index for two handles, so a wait that fails to write its answer is noticed.
        DWORD index = 7;
        ASSERT_EQ(CoWaitForMultipleHandles(0, INFINITE, 2, handles, &index), S_OK);
        EXPECT_EQ(index, 1u);
        // A timeout of 0 only polls, so the unsignalled case returns at once.
        EXPECT_EQ(CoWaitForMultipleHandles(0, 0, 2, handles, &index), c.second_wait);
        // Ends the manual-reset event's signal; the auto-reset event is already unsignalled, and
        // resetting it again still succeeds.
        ASSERT_EQ(ResetEvent(set.get()), TRUE);
        EXPECT_EQ(CoWaitForMultipleHandles(0, 0, 2, handles, &index), RPC_S_CALLPENDING);
    }
}

TEST_F(WaitTest, TimesOutWhenNothingIsSignalled)
{
    EventHandle never(true, false);
    HANDLE handles[] = {never.get()};
    DWORD index = 7;
    // steady_clock cannot be set back, so the measured time is reliable.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CoWaitForMultipleHandles(0, 20, 1, handles, &index), RPC_S_CALLPENDING);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);
    EXPECT_EQ(index, 7u) << "left alone";
}

TEST_F(WaitTest, EventSetOnAnotherThreadEndsTheWait)
{
    EventHandle stop(false, false);
    // The pause makes it likely that the wait has begun before the event is set. The other order
    // passes too, since the event stays signalled until a wait takes it.
    std::thread setter([&] {
        std::this_thread::sleep_for(10ms);
        SetEvent(stop.get());
    });
    HANDLE handles[] = {stop.get()};
    DWORD index = 7;
    EXPECT_EQ(CoWaitForMultipleHandles(0, INFINITE, 1, handles, &index), S_OK);
    EXPECT_EQ(index, 0u);
    // Must come before stop closes its handle, which the thread uses by reference; destroying an
    // unjoined thread would also end the program.
    setter.join();
}

TEST_F(WaitTest, WrongUseIsRefused)
{
    // Signalled from the start, so a correct wait would succeed at once and each refusal below is
    // due to the wrong argument.
    EventHandle event(true, true);
    HANDLE handles[] = {event.get()};
    HANDLE null_handles[] = {nullptr};
    DWORD index = 0;
    EXPECT_EQ(CoWaitForMultipleHandles(1, 0, 1, handles, &index), E_INVALIDARG) << "waiting for all";
    EXPECT_EQ(CoWaitForMultipleHandles(0, 0, 1, handles, nullptr), E_INVALIDARG);
    EXPECT_EQ(CoWaitForMultipleHandles(0, 0, 1, nullptr, &index), E_INVALIDARG);
    EXPECT_EQ(CoWaitForMultipleHandles(0, 0, 1, null_handles, &index), E_INVALIDARG);
    EXPECT_EQ(CoWaitForMultipleHandles(0, INFINITE, 0, nullptr, &index), E_INVALIDARG) << "it would never end";
    // The new thread has not called CoInitializeEx, and the fixture's apartment does not cover it.
    std::thread([&] { EXPECT_EQ(CoWaitForMultipleHandles(0, 0, 1, handles, &index), CO_E_NOTINITIALIZED); }).join();

    EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, u"Named"), nullptr);
    EXPECT_EQ(SetEvent(nullptr), FALSE);
    EXPECT_EQ(ResetEvent(nullptr), FALSE);
    EXPECT_EQ(CloseHandle(nullptr), FALSE);
}

} // namespace
} // namespace vellum::testing
