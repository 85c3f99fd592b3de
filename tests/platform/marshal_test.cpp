// Objects of one thread used from others through proxies: where calls run,
// what comes back, who releases what, and what is refused.

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocator keeps the count (sanitizer/allocator_interface.h,
// which g++ does not ship).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <string_view>
#include <thread>

#include "tests/platform/apartment_test_base.h"
#include "tests/platform/apartment_thread.h"
#include "tests/platform/dispatch_call.h"
#include "tests/platform/probe.h"
#include "vellum/com/bstr.h"
#include "vellum/com/com_ptr.h"
#include "vellum/com/implements.h"
#include "vellum/com/live_objects.h"
#include "vellum/com/variant.h"
#include "vellum/platform_api/com.h"
#include "vellum/tokens/error_log.h"

namespace vellum::testing {
namespace {

using namespace std::chrono_literals;
using vellum::com::BStr;
using vellum::com::ComPtr;
using vellum::com::make;
using vellum::com::Variant;

// The longest a test waits for something on another thread; a passing run goes on as soon as it
// happens.
constexpr auto patience = 10s;

// Add(a, b) through object, or the failure.
HRESULT add(IDispatch& object, int32_t a, int32_t b, Variant& sum)
{
    // DISPPARAMS order puts the last argument first, so b comes before a.
    Variant arguments[] = {Variant(b), Variant(a)};
    return call_by_name(object, u"Add", DISPATCH_METHOD, arguments, sum.put());
}

// For calls that have to succeed: a failure is reported here, but the test goes on with whatever
// the result holds.
int32_t added(IDispatch& object, int32_t a, int32_t b)
{
    Variant sum;
    EXPECT_EQ(add(object, a, b, sum), S_OK);
    EXPECT_EQ(sum.type(), VT_I4);
    return sum.value().lVal;
}

// A method of one object argument, with its result.
HRESULT call_with_object(IDispatch& object, const OLECHAR* name, IDispatch* argument, Variant& result)
{
    Variant arguments[] = {Variant(argument)};
    return call_by_name(object, name, DISPATCH_METHOD, arguments, result.put());
}

ComPtr<IDispatch> object_result(IDispatch& object, const OLECHAR* name)
{
    Variant result;
    EXPECT_EQ(call_by_name(object, name, DISPATCH_METHOD, {}, result.put()), S_OK) << "calling the object's member";
    EXPECT_EQ(result.type(), VT_DISPATCH);
    // Takes a reference of its own, since result releases the one it holds on return. A result of
    // another type gives null.
    return ComPtr<IDispatch>(result.type() == VT_DISPATCH ? result.value().pdispVal : nullptr);
}

// text converted to type, which the test knows it converts to.
Variant value_of(std::u16string_view text, VARTYPE type)
{
    Variant value(text);
    EXPECT_EQ(value.change_type(type), S_OK);
    return value;
}

ApartmentThread::Factory probe_factory(std::shared_ptr<ProbeRecord> record)
{
    // The lambda holds the record by value, so it stays valid on the server's thread whatever
    // becomes of the caller's pointer.
    return [record] { return ComPtr<IDispatch>(make<Probe>(record).get()); };
}

// Runs body on a new thread, with an apartment when asked, and waits for it.
void on_other_thread(bool in_apartment, const std::function<void()>& body)
{
    // Capturing by reference works because the thread is joined within this statement. A failed
    // ASSERT leaves just the thread's function, so the body is then skipped. With an apartment,
    // the body must return with one still initialised, as it is ended below.
    std::thread([&] {
        if (in_apartment) {
            ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        }
        body();
        if (in_apartment) {
            CoUninitialize();
        }
    }).join();
}

class MarshalTest : public ApartmentTestBase {
protected:
    // Shared with the probe, so a test can still read what happened after the object itself is
    // destroyed.
    std::shared_ptr<ProbeRecord> record_ = std::make_shared<ProbeRecord>();
};

TEST_F(MarshalTest, CallsThroughAProxyRunOnTheObjectsThread)
{
    // The server is declared before the proxy, here and in the tests below, so the proxy is
    // released first, while the object's thread still serves.
    ApartmentThread server(probe_factory(record_));
    const auto proxy = server.take_proxy();
    ASSERT_TRUE(proxy);
    EXPECT_EQ(added(*proxy, 40, 2), 42);
    EXPECT_EQ(record_->last_call_thread(), server.id());

    Variant count;
    ASSERT_EQ(call_by_name(*proxy, u"Count", DISPATCH_PROPERTYGET, {}, count.put()), S_OK);
    // The one Add above; reading Count does not count itself.
    EXPECT_EQ(count.value().lVal, 1);

    LPOLESTR missing[] = {const_cast<LPOLESTR>(u"X1")};
    // Starts as 0 so that DISPID_UNKNOWN below shows that the proxy passed the id back along with
    // the failure.
    DISPID missing_id = 0;
    EXPECT_EQ(proxy->GetIDsOfNames(IID_NULL, missing, 1, 0, &missing_id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(missing_id, DISPID_UNKNOWN);
}

TEST_F(MarshalTest, ProxyAnswersOnlyIUnknownAndIDispatch)
{
    ApartmentThread server(probe_factory(record_));
    const auto proxy = server.take_proxy();
    EXPECT_TRUE(proxy.query<IUnknown>());
    // COM compares objects by their IUnknown pointer, which must be the same whichever interface
    // it is asked from.
    EXPECT_EQ(proxy.query<IUnknown>().get(), proxy.query<IDispatch>().query<IUnknown>().get()) << "one identity";
    EXPECT_FALSE(proxy.query<ISupportErrorInfo>());
    // Any value but 0, to show that the call writes the count.
    UINT count = 7;
    EXPECT_EQ(proxy->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    ComPtr<ITypeInfo> type;
    EXPECT_EQ(proxy->GetTypeInfo(0, 0, type.put()), DISP_E_BADINDEX);
}

TEST_F(MarshalTest, ByReferenceArgumentsComeBackChanged)
{
    struct Case {
        const char* name;
        VARTYPE type;
        Variant given;
        VARTYPE expected_type;
        std::u16string_view expected;
    };
    // Expected is the text of each value after Bump: one more for the long and the currency, one
    // day later for the date, 0.01 less for the decimal. The decimal has 22 digits, more than a
    // double could carry. The last case changes type too, from a 16-bit integer to text.
    const Case cases[] = {
        {"long", VT_I4, Variant(41), VT_I4, u"42"},
        {"text", VT_BSTR, Variant(u"hi"), VT_BSTR, u"hi!"},
        {"currency", VT_CY, value_of(u"2.5", VT_CY), VT_CY, u"3.5"},
        {"date", VT_DATE, value_of(u"12/31/1999 06:00", VT_DATE), VT_DATE, u"01/01/2000 06:00:00"},
        {"decimal", VT_DECIMAL, value_of(u"-12345678901234567890.25", VT_DECIMAL), VT_DECIMAL,
            u"-12345678901234567890.26"},
        {"variant", VT_VARIANT, Variant(int16_t{7}), VT_BSTR, u"bumped"},
    };
    ApartmentThread server(probe_factory(record_));
    const auto proxy = server.take_proxy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy that owns the value; the argument below merely points into it, so home must
        // outlive the call.
        Variant home;
        ASSERT_EQ(c.given.copy_to(home.put()), S_OK);
        Variant argument;
        VARIANT* reference = argument.put();
        reference->vt = VT_BYREF | c.type;
        // The pointer must match what the type says it points to. VT_VARIANT points to the whole
        // variant. A DECIMAL overlays the variant from its first byte, sharing space with the type
        // field, so its address is not that of the other values. The rest share one address in the
        // union, for which llVal stands.
        reference->byref = c.type == VT_VARIANT   ? static_cast<void*>(home.get())
                           : c.type == VT_DECIMAL ? static_cast<void*>(&home.get()->decVal)
                                                  : &home.get()->llVal;
        ASSERT_EQ(call_by_name(*proxy, u"Bump", DISPATCH_METHOD, {&argument, 1}, nullptr), S_OK);
        // Checked before the conversion to text, which would hide a wrong type.
        ASSERT_EQ(home.type(), c.expected_type);
        ASSERT_EQ(home.change_type(VT_BSTR), S_OK);
        EXPECT_EQ(std::u16string_view(home.value().bstrVal), c.expected);
    }
}

TEST_F(MarshalTest, CurrencyDatesAndDecimalsCrossAsValues)
{
    ApartmentThread server(probe_factory(record_));
    const auto proxy = server.take_proxy();
    // Add takes its arguments as 32-bit integers, rounded ties to even.
    Variant arguments[] = {value_of(u"2.5", VT_CY), value_of(u"1999.5", VT_DECIMAL)};
    Variant sum;
    ASSERT_EQ(call_by_name(*proxy, u"Add", DISPATCH_METHOD, arguments, sum.put()), S_OK);
    // 2.5 becomes 2 and 1999.5 becomes 2000. Rounding halves up would give 2003, cutting them off
    // 2001.
    EXPECT_EQ(sum.value().lVal, 2002);
    // Here the decimal is the first argument of Add. It is the largest a DECIMAL can hold, far
    // outside 32 bits, so the conversion on the object's side fails and that failure comes back.
    Variant dates[] = {value_of(u"1/1/1900", VT_DATE), value_of(u"79228162514264337593543950335", VT_DECIMAL)};
    EXPECT_EQ(call_by_name(*proxy, u"Add", DISPATCH_METHOD, dates, sum.put()), DISP_E_OVERFLOW);
    // An array reaches nothing it could be.
    Variant array;
    // Just the type is set; no array is made, as the type alone is enough for the refusal.
    array.get()->vt = VT_ARRAY | VT_I4;
    Variant with_array[] = {Variant(1), std::move(array)};
    EXPECT_EQ(call_by_name(*proxy, u"Add", DISPATCH_METHOD, with_array, sum.put()), DISP_E_TYPEMISMATCH);
}

TEST_F(MarshalTest, ObjectsPassedByReferenceComeBackAsProxies)
{
    ApartmentThread server(probe_factory(record_));
    const auto proxy = server.take_proxy();
    const auto own = make<Probe>(std::make_shared<ProbeRecord>());
    IDispatch* held = own.get();
    // held gets a reference of its own, because the call may release the object it finds there and
    // put another in its place.
    own->AddRef();
    Variant argument;
    VARIANT* reference = argument.put();
    reference->vt = VT_BYREF | VT_DISPATCH;
    reference->ppdispVal = &held;
    ASSERT_EQ(call_by_name(*proxy, u"Bump", DISPATCH_METHOD, {&argument, 1}, nullptr), S_OK);
    const ComPtr<IDispatch> replaced = [&] {
        ComPtr<IDispatch> taken;
        // attach takes over the reference now in held without adding one, whichever object it
        // belongs to.
        taken.attach(held);
        return taken;
    }();
    ASSERT_TRUE(replaced);
    EXPECT_NE(replaced.get(), static_cast<IDispatch*>(own.get())) << "the old object was released and replaced";
    EXPECT_EQ(added(*replaced, 1, 1), 2);
    EXPECT_EQ(record_->last_call_thread(), server.id()) << "the new one is the server's probe";
}

TEST_F(MarshalTest, ErrorsRaisedOnTheObjectsThreadReachTheCaller)
{
    ApartmentThread server(probe_factory(record_));
    const auto proxy = server.take_proxy();
    EXCEPINFO exception{};
    ASSERT_EQ(call_by_name(*proxy, u"Fail", DISPATCH_METHOD, {}, nullptr, &exception), DISP_E_EXCEPTION);
    BStr exception_source;
    BStr exception_description;
    // The caller owns the strings of an EXCEPINFO; attaching them frees them at the end of the
    // test.
    exception_source.attach(exception.bstrSource);
    exception_description.attach(exception.bstrDescription);
    EXPECT_EQ(exception.scode, probe_error_number);
    EXPECT_EQ(exception_source.view(), probe_error_source);
    EXPECT_EQ(exception_description.view(), probe_error_description);
    // The strings arrive filled in, with no function left for the caller to run.
    EXPECT_EQ(exception.pfnDeferredFillIn, nullptr);

    ComPtr<IErrorInfo> error;
    // Error information belongs to a thread, so finding it here shows that it was carried over
    // from the object's thread. This read also empties the slot, so the one at the end of the test
    // can succeed only through the second Fail.
    ASSERT_EQ(GetErrorInfo(0, error.put()), S_OK);
    BStr source;
    BStr description;
    error->GetSource(source.put());
    error->GetDescription(description.put());
    EXPECT_EQ(source.view(), probe_error_source);
    EXPECT_EQ(description.view(), probe_error_description);

    ASSERT_EQ(call_by_name(*proxy, u"Fail", DISPATCH_METHOD, {}, nullptr), DISP_E_EXCEPTION)
        << "without an exception record";
    ASSERT_EQ(GetErrorInfo(0, error.put()), S_OK) << "the error information still comes";
}

TEST_F(MarshalTest, ErrorLogStaysWithTheThreadThatLogged)
{
    ApartmentThread server(probe_factory(record_));
    const auto proxy = server.take_proxy();
    // Logged before the call, so that the server's entry would show up next to it if both threads
    // shared a log.
    vellum::AddError(u"the client's own");
    Variant text(u"logged by the server");
    ASSERT_EQ(call_by_name(*proxy, u"Log", DISPATCH_METHOD, {&text, 1}, nullptr), S_OK);
    Variant log;
    ASSERT_EQ(call_by_name(*proxy, u"LogText", DISPATCH_PROPERTYGET, {}, log.put()), S_OK);
    EXPECT_EQ(std::u16string_view(log.value().bstrVal), u"logged by the server");
    EXPECT_EQ(vellum::taken_error_log(), u"the client's own");
}

TEST_F(MarshalTest, CallbacksToTheCallersObjectsRunOnTheCallersThread)
{
    ApartmentThread server(probe_factory(record_));
    const auto proxy = server.take_proxy();
    const auto own_record = std::make_shared<ProbeRecord>();
    const auto own = make<Probe>(own_record);
    Variant result;
    // This thread is inside its own outgoing call when the callback arrives. It has to serve
    // incoming calls while it waits, or both threads would wait for each other.
    ASSERT_EQ(call_with_object(*proxy, u"CallBack", own.get(), result), S_OK);
    EXPECT_EQ(result.value().lVal, 42);
    EXPECT_EQ(own_record->last_call_thread(), std::this_thread::get_id());
    EXPECT_EQ(record_->last_call_thread(), server.id());
}

TEST_F(MarshalTest, ObjectsComeBackAsThemselvesInTheirOwnApartment)
{
    ApartmentThread server(probe_factory(record_));
    const auto proxy = server.take_proxy();
    const auto own = make<Probe>(std::make_shared<ProbeRecord>());
    Variant ignored;
    // The server now holds a proxy of own; handing that back to this apartment has to give the
    // original pointer.
    ASSERT_EQ(call_with_object(*proxy, u"Keep", own.get(), ignored), S_OK);
    const auto kept = object_result(*proxy, u"Kept");
    EXPECT_EQ(kept.get(), static_cast<IDispatch*>(own.get())) << "the client's own object, not a proxy of a proxy";

    const auto child = object_result(*proxy, u"Child");
    ASSERT_TRUE(child);
    EXPECT_EQ(added(*child, 2, 3), 5);
    Variant same;
    // The other direction: this thread holds a proxy of the child, and the server compares what it
    // receives with its own object.
    ASSERT_EQ(call_with_object(*proxy, u"Same", child.get(), same), S_OK);
    EXPECT_EQ(same.value().boolVal, VARIANT_TRUE) << "the server's own child reaches it as itself";
}

TEST_F(MarshalTest, AnObjectHasOneProxyInAnApartment)
{
    // Two streams, so the object is marshalled twice and unmarshalled twice in this apartment.
    ApartmentThread server(probe_factory(record_), 2);
    const auto first = server.take_proxy();
    const auto second = server.take_proxy();
    EXPECT_EQ(first.get(), second.get()) << "the same object, however often it arrives";
    const auto child = object_result(*first, u"Child");
    const auto kept = object_result(*first, u"Kept");
    // The child arrived through two separate calls. Its first proxy is still held, so the second
    // call gives the same one.
    EXPECT_EQ(child.get(), kept.get());
    EXPECT_NE(child.get(), first.get());
}

TEST_F(MarshalTest, ProxyMarshalledAgainLeadsStraightToTheObject)
{
    ApartmentThread server(probe_factory(record_));
    const auto proxy = server.take_proxy();
    IStream* stream = nullptr;
    // What is marshalled here is a proxy, not the object. The stream has to lead to the server's
    // apartment rather than to this one.
    ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, proxy.get(), &stream), S_OK);
    std::promise<std::thread::id> ran_on;
    std::thread third([&] {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        {
            ComPtr<IDispatch> again;
            ASSERT_EQ(CoGetInterfaceAndReleaseStream(stream, IID_IDispatch, again.put_void()), S_OK);
            EXPECT_EQ(added(*again, 1, 2), 3);
            // Read right after the call and before the proxy goes, so the record still names the
            // thread that ran Add.
            ran_on.set_value(record_->last_call_thread());
        }
        CoUninitialize();
    });
    // This thread serves nothing while it waits: the call must not pass through it.
    auto answer = ran_on.get_future();
    // A plain wait on a future, which runs no COM calls, unlike a wait inside a proxy call.
    ASSERT_EQ(answer.wait_for(patience), std::future_status::ready);
    EXPECT_EQ(answer.get(), server.id());
    third.join();
}

TEST_F(MarshalTest, ReleasingTheLastProxyReleasesTheObjectOnItsThread)
{
    // Both orders are tried. The two pointers share the apartment's one proxy, yet each came from
    // marshal data of its own, so neither release may drop the object early.
    for (const bool first_released_first : {true, false}) {
        SCOPED_TRACE(first_released_first ? "first proxy released first" : "second proxy released first");
        // A new record for each round, so destructions starts from 0 again.
        const auto record = std::make_shared<ProbeRecord>();
        ApartmentThread server(probe_factory(record), 2);
        ComPtr<IDispatch> proxies[] = {server.take_proxy(), server.take_proxy()};
        ComPtr<IDispatch>& early = proxies[first_released_first ? 0 : 1];
        ComPtr<IDispatch>& late = proxies[first_released_first ? 1 : 0];
        early.reset();
        EXPECT_EQ(added(*late, 1, 1), 2) << "the object outlives the first release";
        EXPECT_EQ(record->destructions(), 0);
        late.reset();
        // The object is destroyed on the server's thread, which may happen after reset has
        // returned here; hence the wait.
        ASSERT_TRUE(record->wait_until_destroyed(patience));
        EXPECT_EQ(record->destruction_thread(), server.id());
    }
}

TEST_F(MarshalTest, ObjectsApartmentEndingFirstDisconnectsItsProxies)
{
    ApartmentThread server(probe_factory(record_));
    const auto proxy = server.take_proxy();
    // Returns after the thread has ended, so the record can be read at once without waiting.
    server.stop();
    EXPECT_EQ(record_->destructions(), 1) << "its apartment released the object";
    EXPECT_EQ(record_->destruction_thread(), server.id());
    Variant sum;
    EXPECT_EQ(add(*proxy, 1, 2, sum), RPC_E_DISCONNECTED);
    // The failed call leaves the result empty.
    EXPECT_EQ(sum.type(), VT_EMPTY);
}

TEST_F(MarshalTest, ThreadEndingInsideItsApartmentReleasesWhatItHandedOut)
{
    IStream* stream = nullptr;
    std::thread ending([&] {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        // The temporary probe is released at the end of this statement, so from then on the
        // marshal data alone keeps it alive. The thread then ends without CoUninitialize, and the
        // cleanup is left to the thread's exit.
        EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, make<Probe>(record_).get(), &stream), S_OK);
    });
    // Taken before the join, after which the thread object no longer has an id.
    const auto ending_id = ending.get_id();
    ending.join();
    EXPECT_EQ(record_->destructions(), 1);
    EXPECT_EQ(record_->destruction_thread(), ending_id);
    ComPtr<IDispatch> proxy;
    EXPECT_EQ(CoGetInterfaceAndReleaseStream(stream, IID_IDispatch, proxy.put_void()), CO_E_OBJNOTCONNECTED)
        << "the ended apartment's unread marshal data went with it";
    EXPECT_EQ(proxy.get(), nullptr);
}

TEST_F(MarshalTest, CallersApartmentEndingFirstLetsGoOfTheObject)
{
    ApartmentThread server(probe_factory(record_));
    IStream* stream = server.take_stream();
    on_other_thread(true, [&] {
        ComPtr<IDispatch> proxy;
        ASSERT_EQ(CoGetInterfaceAndReleaseStream(stream, IID_IDispatch, proxy.put_void()), S_OK);
        EXPECT_EQ(added(*proxy, 1, 2), 3);
        // Ends the apartment while proxy is still held. The pointer stays valid to call, but the
        // object behind it is let go.
        CoUninitialize();
        ASSERT_TRUE(record_->wait_until_destroyed(patience)) << "the proxy's hold was given back";
        EXPECT_EQ(record_->destruction_thread(), server.id());
        Variant sum;
        EXPECT_EQ(add(*proxy, 1, 2, sum), RPC_E_DISCONNECTED);
        // Tests the old proxy in a new apartment of the same thread, and also gives
        // on_other_thread the apartment that it ends after the body.
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        EXPECT_EQ(add(*proxy, 1, 2, sum), RPC_E_DISCONNECTED) << "nor from the thread's next apartment";
    });
}

TEST_F(MarshalTest, ProxyRefusesThreadsOutsideItsApartment)
{
    ApartmentThread server(probe_factory(record_));
    const auto proxy = server.take_proxy();
    for (const bool in_apartment : {true, false}) {
        SCOPED_TRACE(in_apartment ? "another apartment" : "no apartment");
        on_other_thread(in_apartment, [&] {
            Variant sum;
            // The refusal comes from the proxy on the calling thread; with no apartment at all the
            // answer is the same.
            EXPECT_EQ(add(*proxy, 1, 2, sum), RPC_E_WRONG_THREAD);
        });
    }
    EXPECT_EQ(added(*proxy, 1, 2), 3) << "its own thread still may";
}

TEST_F(MarshalTest, CallToAnApartmentThatEndsBeforeServingItIsRefused)
{
    std::promise<IStream*> handed;
    std::thread quitter([&] {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        IStream* stream = nullptr;
        EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, make<Probe>(record_).get(), &stream), S_OK);
        // Handing the stream over through the promise lets the main thread go on only once the
        // object is marshalled.
        handed.set_value(stream);
        // Never serves: the call waits in the queue until the apartment ends.
        std::this_thread::sleep_for(50ms);
        CoUninitialize();
    });
    ComPtr<IDispatch> proxy;
    ASSERT_EQ(CoGetInterfaceAndReleaseStream(handed.get_future().get(), IID_IDispatch, proxy.put_void()), S_OK);
    Variant sum;
    // Blocks until the other apartment ends, which answers the waiting call with a failure instead
    // of leaving it unanswered.
    EXPECT_EQ(add(*proxy, 1, 2, sum), RPC_E_DISCONNECTED);
    quitter.join();
    EXPECT_EQ(record_->destructions(), 1);
}

TEST_F(MarshalTest, ThreadServesCallsBetweenItsOwnWork)
{
    std::promise<IStream*> handed;
    // Atomic because the worker reads it in its loop while the main thread sets it.
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        IStream* stream = nullptr;
        EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, make<Probe>(record_).get(), &stream), S_OK);
        handed.set_value(stream);
        DWORD index = 0;
        while (!finished) {
            // With no handles and no time to wait, nothing can be signalled: each round runs the
            // calls that are queued and comes back at once with RPC_S_CALLPENDING.
            EXPECT_EQ(CoWaitForMultipleHandles(0, 1, 0, nullptr, &index), RPC_S_CALLPENDING);
        }
        CoUninitialize();
    });
    {
        // The block releases the proxy before finished is set, while the worker still serves its
        // queue.
        ComPtr<IDispatch> proxy;
        ASSERT_EQ(CoGetInterfaceAndReleaseStream(handed.get_future().get(), IID_IDispatch, proxy.put_void()), S_OK);
        EXPECT_EQ(added(*proxy, 20, 22), 42);
    }
    finished = true;
    worker.join();
}

TEST_F(MarshalTest, MarshalDataIsReadOnceAndGivesTheObjectItselfInItsApartment)
{
    const auto probe = make<Probe>(record_);
    IStream* raw = nullptr;
    ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, probe.get(), &raw), S_OK);
    ComPtr<IStream> stream;
    // CoUnmarshalInterface leaves the stream to the caller, unlike CoGetInterfaceAndReleaseStream,
    // so a ComPtr takes it over.
    stream.attach(raw);
    ComPtr<IDispatch> same;
    ASSERT_EQ(CoUnmarshalInterface(stream.get(), IID_IDispatch, same.put_void()), S_OK);
    EXPECT_EQ(same.get(), static_cast<IDispatch*>(probe.get()));
    // Back to the start, so the second read sees the same bytes. It fails because the data was
    // used up, not because the stream is at its end.
    ASSERT_EQ(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr), S_OK);
    ComPtr<IDispatch> again;
    EXPECT_EQ(CoUnmarshalInterface(stream.get(), IID_IDispatch, again.put_void()), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(again.get(), nullptr);
}

TEST_F(MarshalTest, ReleasedMarshalDataLetsGoOfTheObject)
{
    IStream* raw = nullptr;
    ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, make<Probe>(record_).get(), &raw), S_OK);
    ComPtr<IStream> stream;
    stream.attach(raw);
    EXPECT_EQ(record_->destructions(), 0) << "the marshal data holds it";
    // Releases the last hold on the probe, and on the probe's own thread, so the destruction shows
    // at once without a wait.
    ASSERT_EQ(CoReleaseMarshalData(stream.get()), S_OK);
    EXPECT_EQ(record_->destructions(), 1);
}

// The bytes allocated and not yet freed, as the allocator in use counts them.
size_t allocated_bytes()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers replace malloc, so the C library's own statistics would not see these
    // allocations.
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

TEST_F(MarshalTest, UnreadMarshalDataOfAnEndedApartmentIsLetGo)
{
    // A thread marshals an object and ends; its stream is let go of unread.
    const auto round = [&] {
        IStream* stream = nullptr;
        on_other_thread(true, [&] {
            EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, make<Probe>(record_).get(), &stream), S_OK);
        });
        ASSERT_NE(stream, nullptr);
        // Releases the stream alone; its marshal data is not read or released first, and its
        // apartment has already ended.
        stream->Release();
    };
    // Rounds before the first measurement, so that memory allocated once and then kept is not
    // counted as growth.
    for (int i = 0; i < 20; ++i) {
        round();
    }
    const size_t before = allocated_bytes();
    constexpr int rounds = 400;
    for (int i = 0; i < rounds; ++i) {
        round();
    }
    const size_t after = allocated_bytes();
    // The 20 rounds before the measurement and the 400 after it share one record: 420 in all.
    EXPECT_EQ(record_->destructions(), 20 + rounds) << "each apartment released its object";
    // The data and the apartment's channel come to hundreds of bytes a round.
    EXPECT_LT(after - std::min(after, before), size_t{rounds} * 32) << "nothing of a round stays behind";
}

TEST_F(MarshalTest, WrongUseOfMarshallingIsRefused)
{
    const auto probe = make<Probe>(record_);
    // Passed to each refused call and checked once after them, to show that none of them leaves a
    // stream behind.
    IStream* stream = nullptr;
    EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, nullptr, &stream), E_INVALIDARG);
    EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, probe.get(), nullptr), E_INVALIDARG);
    EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IStream, probe.get(), &stream), E_NOINTERFACE);
    ComPtr<ICreateErrorInfo> not_dispatch;
    ASSERT_EQ(CreateErrorInfo(not_dispatch.put()), S_OK);
    // The interface asked for is there, but the object has no IDispatch, and a proxy can serve
    // nothing else.
    EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IUnknown, not_dispatch.get(), &stream), E_NOINTERFACE);
    EXPECT_EQ(stream, nullptr);

    ComPtr<IStream> junk;
    // A real marshalling supplies the stream. Its data is released next, so the probe is not held
    // by bytes that are about to be overwritten.
    ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, probe.get(), junk.put()), S_OK);
    ASSERT_EQ(CoReleaseMarshalData(junk.get()), S_OK);
    const char text[] = "not marshal data";
    ASSERT_EQ(junk->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(junk->Write(text, sizeof text, nullptr), S_OK);
    ASSERT_EQ(junk->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr), S_OK);
    ComPtr<IDispatch> object;
    EXPECT_EQ(CoUnmarshalInterface(junk.get(), IID_IDispatch, object.put_void()), RPC_E_INVALID_OBJREF);
    EXPECT_EQ(CoUnmarshalInterface(nullptr, IID_IDispatch, object.put_void()), E_INVALIDARG);

    on_other_thread(false, [&] {
        IStream* outside = nullptr;
        // The probe belongs to the main thread's apartment, but what counts is that the calling
        // thread has none.
        EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, probe.get(), &outside), CO_E_NOTINITIALIZED);
    });
}

TEST_F(MarshalTest, UnmarshallingElsewhereGivesOnlyWhatAProxyHas)
{
    ApartmentThread server(probe_factory(record_));
    IStream* stream = server.take_stream();
    on_other_thread(false, [&] {
        ComPtr<IDispatch> proxy;
        EXPECT_EQ(CoUnmarshalInterface(stream, IID_IDispatch, proxy.put_void()), CO_E_NOTINITIALIZED);
    });
    ComPtr<ISupportErrorInfo> other;
    // Rewinds whatever the failed attempt has read, so the data is read from its start.
    ASSERT_EQ(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr), S_OK);
    // The object is reached, but its proxy lacks ISupportErrorInfo. The call releases the stream
    // even though it fails, so the test must not do so again.
    EXPECT_EQ(CoGetInterfaceAndReleaseStream(stream, IID_ISupportErrorInfo, other.put_void()), E_NOINTERFACE)
        << "the data was left unread outside the apartment, and is read now";
}

} // namespace
} // namespace vellum::testing
