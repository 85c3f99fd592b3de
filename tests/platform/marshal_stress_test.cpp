// Several threads calling one object of another thread thousands of times,
// with callbacks to their own objects and objects handed out on the way:
// every call answers, nothing deadlocks, nothing is left alive.

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "tests/platform/apartment_test_base.h"
#include "tests/platform/apartment_thread.h"
#include "tests/platform/dispatch_call.h"
#include "tests/platform/probe.h"
#include "vellum/com/com_ptr.h"
#include "vellum/com/implements.h"
#include "vellum/com/variant.h"
#include "vellum/platform_api/com.h"

namespace vellum::testing {
namespace {

using vellum::com::ComPtr;
using vellum::com::make;
using vellum::com::Variant;

constexpr int clients = 4;
// With four clients this makes 8000 calls of Add, the number the test expects from Count at the
// end.
constexpr int calls_per_client = 2000;
constexpr int callback_every = 50;
// A multiple of callback_every, so a round that asks for a child has also just made a callback.
// Each client gets 2000 / 250 = 8 children and makes 40 callbacks.
constexpr int child_every = 250;

// One client's run; counts the calls that did not answer as expected.
int run_client(IStream* stream, int client)
{
    int wrong = 0;
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    {
        ComPtr<IDispatch> server;
        EXPECT_EQ(CoGetInterfaceAndReleaseStream(stream, IID_IDispatch, server.put_void()), S_OK);
        // The client's own object, living in this thread's apartment: the server calls it back
        // while this thread waits in CallBack.
        const auto own = make<Probe>(std::make_shared<ProbeRecord>());
        // Without a server the loop is skipped and 0 is returned; the expectation above has then
        // already reported the failure.
        for (int i = 0; i < calls_per_client && server; ++i) {
            Variant addends[] = {Variant(client), Variant(i)};
            Variant sum;
            // A failed call or a wrong sum adds one; the sum is looked at only when the call
            // succeeded.
            wrong += call_by_name(*server, u"Add", DISPATCH_METHOD, addends, sum.put()) != S_OK ||
                     sum.value().lVal != i + client;
            if (i % callback_every == 0) {
                Variant argument(static_cast<IDispatch*>(own.get()));
                Variant answer;
                wrong += call_by_name(*server, u"CallBack", DISPATCH_METHOD, {&argument, 1}, answer.put()) != S_OK ||
                         answer.value().lVal != 42;
            }
            if (i % child_every == 0) {
                Variant child;
                wrong += call_by_name(*server, u"Child", DISPATCH_METHOD, {}, child.put()) != S_OK ||
                         child.type() != VT_DISPATCH;
                if (child.type() == VT_DISPATCH) {
                    // Calls on the child are not part of the server's Count, which is expected to
                    // hold the clients' own Adds alone.
                    Variant child_addends[] = {Variant(1), Variant(1)};
                    Variant two;
                    wrong += call_by_name(*child.value().pdispVal, u"Add", DISPATCH_METHOD, child_addends, two.put()) !=
                             S_OK;
                }
            }
        }
    }
    // The block above has ended, so the proxy and the client's probe are released while the
    // apartment still exists.
    CoUninitialize();
    return wrong;
}

class MarshalStressTest : public ApartmentTestBase {};

TEST_F(MarshalStressTest, ManyThreadsCallingOneObjectAllGetTheirAnswers)
{
    const auto record = std::make_shared<ProbeRecord>();
    // One stream for each client and one for this thread. The last stays unread until the clients
    // are done and so keeps the object alive after they release their proxies.
    ApartmentThread server([record] { return ComPtr<IDispatch>(make<Probe>(record).get()); }, clients + 1);
    std::vector<int> wrong(clients, 0);
    std::vector<std::thread> threads;
    for (int client = 0; client < clients; ++client) {
        // The stream is taken on this thread before the new one starts, and client is copied
        // because the loop changes it. Each thread writes just its own element of wrong, so no
        // lock is needed.
        threads.emplace_back(
            [&, client, stream = server.take_stream()] { wrong[client] = run_client(stream, client); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (int client = 0; client < clients; ++client) {
        EXPECT_EQ(wrong[client], 0) << "client " << client;
    }
    // Read after the joins, when no client can still be adding.
    const auto proxy = server.take_proxy();
    Variant count;
    ASSERT_EQ(call_by_name(*proxy, u"Count", DISPATCH_PROPERTYGET, {}, count.put()), S_OK);
    EXPECT_EQ(count.value().lVal, clients * calls_per_client) << "each Add ran once";
}

} // namespace
} // namespace vellum::testing
