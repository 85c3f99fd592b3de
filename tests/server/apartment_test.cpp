// A picture created on one thread and driven from others through the
// platform's proxies: the same answers as on its own thread, its calls to a
// host canvas back on the thread the canvas lives on, its errors reaching
// the caller while its error log stays its own thread's.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/apartment_thread.h"
#include "tests/platform/dispatch_call.h"
#include "tests/server/recording_dispatch.h"
#include "tests/server/server_client.h"
#include "vellum/com/com_ptr.h"
#include "vellum/com/implements.h"
#include "vellum/com/live_objects.h"
#include "vellum/com/system.h"
#include "vellum/conversions/text.h"
#include "vellum/tokens/error_log.h"

namespace vellum::testing {

namespace {

// A host canvas that records its calls as RecordingDispatch does, and the
// threads they ran on.
class ThreadNotingCanvas final : public com::Implements<ThreadNotingCanvas, IDispatch> {
public:
    // Requests for type information are passed on without noting a thread; name lookups and
    // invocations are what threads() tells of.
    STDMETHOD(GetTypeInfoCount)(UINT* count) noexcept override { return recording_->GetTypeInfoCount(count); }
    STDMETHOD(GetTypeInfo)(UINT index, LCID locale, ITypeInfo** type_info) noexcept override
    {
        return recording_->GetTypeInfo(index, locale, type_info);
    }
    STDMETHOD(GetIDsOfNames)
    (REFIID riid, LPOLESTR* names, UINT name_count, LCID locale, DISPID* dispids) noexcept override
    {
        // Noted before the call is passed on, so a lookup that fails still counts.
        note_thread();
        return recording_->GetIDsOfNames(riid, names, name_count, locale, dispids);
    }
    STDMETHOD(Invoke)
    (DISPID member, REFIID riid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
        UINT* argument_error) noexcept override
    {
        note_thread();
        return recording_->Invoke(member, riid, locale, flags, parameters, result, exception, argument_error);
    }

    // Read on the canvas's own thread.
    const std::vector<std::string>& calls() const { return recording_->calls; }
    std::set<std::thread::id> threads() const
    {
        // The set is copied under the lock, so a caller never walks it while a call is adding to
        // it.
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    void note_thread()
    {
        std::lock_guard lock(mutex_);
        // A set keeps one id however many calls a thread makes, so a test can compare it with a
        // set holding just its own thread.
        threads_.insert(std::this_thread::get_id());
    }

    const com::ComPtr<RecordingDispatch> recording_ = com::make<RecordingDispatch>();
    // Mutable so that the const threads() can lock it. A call that ran on a wrong thread is what
    // the tests look for, and it could overlap with one on the right thread.
    mutable std::mutex mutex_;
    std::set<std::thread::id> threads_;
};

std::vector<com::Variant> file_arguments(const std::string& file, const std::u16string& title)
{
    // File first, then title, as a script writes them. A direct call_by_name needs them the other
    // way round.
    std::vector<com::Variant> arguments;
    arguments.emplace_back(std::u16string_view(utf16_from_utf8(file)));
    arguments.emplace_back(std::u16string_view(title));
    return arguments;
}

std::string text_of(const com::Variant& value)
{
    // Objects are told only as present or absent, since two sessions never share them. This comes
    // before the conversion, which for an object would ask for its default value.
    if (value.type() == VT_DISPATCH) {
        return value.value().pdispVal == nullptr ? "nothing" : "an object";
    }
    com::Variant copy;
    // The conversion works on a copy and leaves the caller's value as it was. A VT_NULL value that
    // does not convert would read "type 1".
    if (FAILED(value.copy_to(copy.put())) || FAILED(copy.change_type(VT_BSTR))) {
        return "type " + std::to_string(value.type());
    }
    // The length comes from the BSTR itself, so embedded nulls are kept and a null BSTR counts as
    // empty.
    return utf8_from_utf16(std::u16string_view(copy.value().bstrVal, SysStringLen(copy.value().bstrVal)));
}

std::string yes_no(bool answer) { return answer ? "yes" : "no"; }

std::string contents(const std::string& file)
{
    // Binary mode keeps line ends as they are in the file. A file that does not open gives an
    // empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Drives picture through a session on canvas and tells what it answered:
// shapes made, hit-tested, selected and restacked, drawn, saved, loaded and
// removed.
std::vector<std::string> session(IDispatch& picture, IDispatch& canvas, const std::string& file)
{
    std::vector<std::string> answers;
    const auto note = [&](const std::string& what, const com::Variant& value) {
        answers.push_back(what + ": " + text_of(value));
    };
    // The canvas is handed over before the first shape is made, and the redraws below draw on it.
    call(picture, u"Initialize", one_object(&canvas));
    const auto circle = object_of(call(picture, u"NewCircle", singles({100, 100, 50})));
    const auto rectangle = object_of(call(picture, u"NewRectangle", singles({0, 0, 100, 100})));
    call(picture, u"NewLine", singles({0, 200, 300, 200}));
    call(picture, u"NewEllipse", singles({300, 300, 400, 350}));
    note("dirty", call(picture, u"IsDirty"));
    put(*circle, u"FillColor", com::Variant(int32_t{255}));

    // The point 80,80 is about 28 from the circle's centre, inside its radius of 50, and inside
    // the rectangle too. The rectangle was made later, so it is expected on top.
    const auto hit = object_of(call(picture, u"ObjectAt", singles({80, 80})));
    // COM promises equal pointers only for IUnknown, so two IDispatch pointers to one object are
    // compared through same_object.
    answers.push_back("rectangle on top at 80,80: " + yes_no(same_object(hit.get(), rectangle.get())));
    putref(picture, u"SelectedObject", hit.get());
    note("rectangle selected", get(*rectangle, u"Selected"));
    answers.push_back("selection is the rectangle: " +
                      yes_no(same_object(object_of(get(picture, u"SelectedObject")).get(), rectangle.get())));
    // Works on the selection set above, the rectangle. With that at the bottom, the same point
    // must now find the circle.
    call(picture, u"SelectedObjectToBottom");
    const auto now_hit = object_of(call(picture, u"ObjectAt", singles({80, 80})));
    answers.push_back("circle on top after restacking: " + yes_no(same_object(now_hit.get(), circle.get())));
    // No shape reaches x 500, the ellipse being the furthest at 400, so this notes the answer for
    // a miss.
    note("at 500,10", call(picture, u"ObjectAt", singles({500, 10})));
    // Ten units off the line at y 200 and clear of the rest: the circle ends at y 150, the
    // rectangle at 100, and the ellipse begins at 300. The answer of ObjectAt is dereferenced, so
    // it must be an object.
    note("line hit at 150,210",
        call(*object_of(call(picture, u"ObjectAt", singles({150, 210}))), u"IsAt", singles({150, 210})));
    // Drawn after the restacking and before the load, so the canvas records the new order of the
    // shapes made here.
    call(picture, u"Redraw");

    call(picture, u"DataSave", file_arguments(file, u"session"));
    note("dirty after save", call(picture, u"IsDirty"));
    note("file title", get(picture, u"FileTitle"));
    // The title differs from the one given to the save, so the two title notes can tell which call
    // set it. Both sessions use the same titles but different files, so an answer that held the
    // file name would make them differ.
    call(picture, u"DataLoad", file_arguments(file, u"again"));
    note("file title after load", get(picture, u"FileTitle"));
    call(picture, u"Redraw");
    // Asked for anew, because the pointers held above belong to shapes made before the load.
    const auto loaded = object_of(call(picture, u"ObjectAt", singles({100, 100})));
    note("loaded at 100,100", get(*loaded, u"Serialization"));
    // The removal below takes no argument and works on the selection, so this has to come first.
    putref(picture, u"SelectedObject", loaded.get());
    call(picture, u"RemoveSelectedObject");
    note("selection after removal", get(picture, u"SelectedObject"));
    call(picture, u"Redraw");
    return answers;
}

class PictureApartmentTest : public ServerTest {
protected:
    // Pictures made on the thread that runs it.
    ApartmentThread::Factory picture_factory()
    {
        // Holds the fixture's pointer, so the ApartmentThread that runs it must end before the
        // fixture does. The tests keep that thread as a local of their body.
        return [this] { return new_picture(); };
    }
    std::string file(const char* name) const { return registry_.folder() + "/" + name; }
};

// Runs one session directly and one through a proxy, each with its own canvas and file, then
// compares answers, canvas calls and saved bytes. The direct run sets the standard, so no expected
// values are written here.
TEST_F(PictureApartmentTest, SessionThroughAProxyAnswersAsOnThePicturesOwnThread)
{
    const auto own_canvas = com::make<ThreadNotingCanvas>();
    const auto own_answers = session(*new_picture(), *own_canvas, file("own.txt"));

    ApartmentThread server(picture_factory());
    const auto picture = server.take_proxy();
    const auto canvas = com::make<ThreadNotingCanvas>();
    const auto answers = session(*picture, *canvas, file("proxied.txt"));

    EXPECT_EQ(answers, own_answers);
    EXPECT_EQ(canvas->calls(), own_canvas->calls()) << "the same drawing, with the same argument types";
    // Two empty lists would be equal as well, so this makes sure that something was drawn.
    EXPECT_FALSE(canvas->calls().empty());
    EXPECT_EQ(contents(file("proxied.txt")), contents(file("own.txt")));
    // Comparing with a set of one id fails both when a call ran on another thread and when none
    // arrived.
    EXPECT_EQ(canvas->threads(), std::set<std::thread::id>{std::this_thread::get_id()})
        << "the picture's calls to the canvas came back to the canvas's thread";
}

// What a client sees of two failed loads: one with an exception record,
// one without, which leaves error information instead.
struct LoadFailures {
    CallResult with_record;
    HRESULT without_record = S_OK;
    std::u16string source;
    std::u16string description;
};

TEST_F(PictureApartmentTest, FailedLoadReachesTheCallerWithTheLogOfThePicturesThread)
{
    {
        std::ofstream unknown(file("unknown.txt"), std::ios::binary);
        unknown << "Triangle(X(1))\r\nCircle(X0(5)Y0(5)Radius(2))\r\n";
    }
    // The load of a file with an unknown kind succeeds and logs on the
    // picture's thread; the next failed load raises that log.
    const auto failures = [&](IDispatch& picture) {
        LoadFailures seen;
        // This load puts the unknown kind into the log of the thread the picture lives on. The
        // failing load after it must be the next call, since it is the one that raises the entry.
        call(picture, u"DataLoad", file_arguments(file("unknown.txt"), u"unknown"));
        seen.with_record =
            invoked(picture, u"DataLoad", DISPATCH_METHOD, file_arguments(file("missing.txt"), u"missing"));
        auto arguments = file_arguments(file("missing.txt"), u"missing");
        // call_by_name takes the arguments as DISPPARAMS holds them, last one first, so the file
        // name has to stand at the end.
        std::reverse(arguments.begin(), arguments.end());
        // The null is the place of the exception record. Without one, the source and description
        // have to come through the thread's error information.
        seen.without_record = call_by_name(picture, u"DataLoad", DISPATCH_METHOD, arguments, nullptr);
        com::ComPtr<IErrorInfo> error;
        // Read right after the failed call and on the same thread, as error information belongs to
        // a thread and a later call may replace it. When there is none, both texts stay empty and
        // the checks below fail.
        if (GetErrorInfo(0, error.put()) == S_OK) {
            com::BStr source;
            com::BStr description;
            error->GetSource(source.put());
            error->GetDescription(description.put());
            seen.source = source.view();
            seen.description = description.view();
        }
        return seen;
    };
    ApartmentThread server(picture_factory());
    const auto proxied = failures(*server.take_proxy());
    // Checked before the second run, because that one uses a picture on this thread and logs here.
    EXPECT_EQ(taken_error_log(), u"") << "nothing was logged on the caller's thread";
    const auto own = failures(*new_picture());
    // The direct run did log on this thread, so an empty log shows that its failed loads took the
    // entries with them.
    EXPECT_EQ(taken_error_log(), u"");

    EXPECT_EQ(proxied.with_record.result, DISP_E_EXCEPTION);
    // The literal is too large for a signed int and is therefore unsigned; the cast makes it
    // comparable with the signed SCODE.
    EXPECT_EQ(proxied.with_record.scode, static_cast<SCODE>(0x800403E9));
    EXPECT_EQ(proxied.with_record.source, u"vl_Picture.DataLoad");
    // An rfind at position 0 that returns 0 means "starts with". The rest of the text is not fixed
    // here but compared with the direct run's below.
    EXPECT_EQ(proxied.with_record.description.rfind(u"Unknown object type 'Triangle'\r\nError ", 0), 0u)
        << "the log of the picture's thread comes first";
    EXPECT_EQ(proxied.without_record, DISP_E_EXCEPTION);
    EXPECT_EQ(proxied.source, u"vl_Picture.DataLoad");
    // The second failure must start with its own error line; the line about the triangle would
    // stand before it if the log had been kept.
    EXPECT_EQ(proxied.description.rfind(u"Error ", 0), 0u) << "raised once: the log was emptied";

    EXPECT_EQ(proxied.with_record.result, own.with_record.result);
    EXPECT_EQ(proxied.with_record.scode, own.with_record.scode);
    EXPECT_EQ(proxied.with_record.description, own.with_record.description);
    EXPECT_EQ(proxied.without_record, own.without_record);
    EXPECT_EQ(proxied.source, own.source);
    EXPECT_EQ(proxied.description, own.description);
}

TEST_F(PictureApartmentTest, TwoClientThreadsShareOnePictureAndItsShapes)
{
    // Two clients are asked for: one is used up by this thread's proxy, the other by the stream
    // for the second thread.
    ApartmentThread server(picture_factory(), 2);
    const auto picture = server.take_proxy();
    const auto canvas = com::make<ThreadNotingCanvas>();
    call(*picture, u"Initialize", one_object(canvas.get()));
    const auto circle = object_of(call(*picture, u"NewCircle", singles({10, 10, 5})));
    call(*picture, u"NewLine", singles({0, 100, 100, 100}));

    // The second client selects what it finds, draws onto this thread's
    // canvas and restacks, while this thread serves the canvas's calls.
    IStream* stream = server.take_stream();
    // Manual reset and not yet set: once signalled it stays so, even if the second thread finishes
    // before the wait begins.
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread second([&] {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        {
            // The inner block ends the life of the pointers before CoUninitialize, after which
            // this thread may no longer release them.
            com::ComPtr<IDispatch> same_picture;
            EXPECT_EQ(CoGetInterfaceAndReleaseStream(stream, IID_IDispatch, same_picture.put_void()), S_OK);
            // The point 10,12 is 2 from the circle's centre, within its radius of 5, and far from
            // the line at y 100.
            const auto found = object_of(call(*same_picture, u"ObjectAt", singles({10, 12})));
            putref(*same_picture, u"SelectedObject", found.get());
            // The picture's thread now calls the canvas on the main thread, and this call returns
            // only once that thread has served it.
            call(*same_picture, u"Redraw");
            call(*same_picture, u"SelectedObjectToTop");
        }
        CoUninitialize();
        // Set last, so the main thread goes on serving calls until this one is done with COM.
        SetEvent(done);
    });
    DWORD index = 0;
    // This wait lets incoming COM calls through, which a plain join does not. Joining first would
    // leave the redraw waiting for the canvas and the main thread waiting for the redraw.
    EXPECT_EQ(CoWaitForMultipleHandles(0, INFINITE, 1, &done, &index), S_OK);
    second.join();
    CloseHandle(done);

    // Looked up through this thread's own proxy, so the selection made by the other client is seen
    // to belong to the picture itself.
    EXPECT_TRUE(same_object(object_of(get(*picture, u"SelectedObject")).get(), circle.get()));
    EXPECT_EQ(get(*circle, u"Selected").value().boolVal, VARIANT_TRUE);
    EXPECT_TRUE(same_object(object_of(call(*picture, u"ObjectAt", singles({10, 10}))).get(), circle.get()));
    EXPECT_FALSE(canvas->calls().empty()) << "the second client's redraw reached the canvas";
    EXPECT_EQ(canvas->threads(), std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(PictureApartmentTest, ProxiesReleasedInAnyOrderLeaveNothingAlive)
{
    // Three objects are held, so three rotations put each one first once. Each order gets a server
    // thread and a picture of its own.
    for (int order = 0; order < 3; ++order) {
        SCOPED_TRACE("release order " + std::to_string(order));
        ApartmentThread server(picture_factory());
        std::vector<com::ComPtr<IDispatch>> held;
        held.push_back(server.take_proxy());
        held.push_back(object_of(call(*held[0], u"NewCircle", singles({1, 1, 1}))));
        held.push_back(object_of(call(*held[0], u"NewRectangle", singles({0, 0, 2, 2}))));
        // Rotated so that each of them goes first once; the picture's shapes
        // outlive its proxy when the picture goes first.
        std::rotate(held.begin(), held.begin() + order, held.end());
        for (auto& object : held) {
            object.reset();
        }
        // Stopped after the releases, which still need the apartment behind the proxies, and
        // before the count, so that the thread's own objects are gone by then.
        server.stop();
        // Checked after each order, so that a leak names the order that made it.
        EXPECT_EQ(com::live_object_count(), live_before_) << "every object of this order is gone";
    }
}

TEST_F(PictureApartmentTest, ClientThreadsMakingThousandsOfCallsAllGetTheirAnswers)
{
    constexpr int clients = 3;
    constexpr int rounds = 400;
    // One for each client and one more for the proxy that passes the canvas to the picture.
    ApartmentThread server(picture_factory(), clients + 1);
    // Every shape draws on this thread's canvas, which serves the clients'
    // redraws while it waits for them.
    const auto canvas = com::make<ThreadNotingCanvas>();
    call(*server.take_proxy(), u"Initialize", one_object(canvas.get()));
    HANDLE all_done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> running{clients};
    // Each client adds to its own entry only, and the entries are read after the joins, so plain
    // ints are enough.
    std::vector<int> wrong(clients, 0);
    std::vector<std::thread> threads;
    for (int client = 0; client < clients; ++client) {
        // The stream is taken here on the main thread, while the capture is made, and not on the
        // new thread. The client's number is copied because the loop changes it.
        threads.emplace_back([&, client, stream = server.take_stream()] {
            EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
            {
                com::ComPtr<IDispatch> picture;
                EXPECT_EQ(CoGetInterfaceAndReleaseStream(stream, IID_IDispatch, picture.put_void()), S_OK);
                // The clients work at x 0, 1000 and 2000 with circles of radius 10, so none can
                // hit another's shapes.
                const float x = 1000.0F * static_cast<float>(client);
                // If unmarshalling failed, the loop is skipped instead of calling through a null
                // pointer; the check above has then reported it.
                for (int round = 0; round < rounds && picture; ++round) {
                    const auto circle = object_of(call(*picture, u"NewCircle", singles({x, 0, 10})));
                    const auto hit = object_of(call(*picture, u"ObjectAt", singles({x, 0})));
                    // The client's older circles lie on the same spot, so the hit must be the
                    // newest one. A wrong answer adds one to the count.
                    wrong[client] += !same_object(hit.get(), circle.get());
                    wrong[client] += get(*circle, u"Serialization").type() != VT_BSTR;
                    // True in rounds 0 and 200, which makes two redraws for each client and six in
                    // all.
                    if (round % 200 == 0) {
                        wrong[client] += invoked(*picture, u"Redraw", DISPATCH_METHOD).result != S_OK;
                    }
                }
            }
            CoUninitialize();
            // The decrement is atomic and gives the new value, so exactly one client sees zero and
            // sets the event, after its own COM work has ended.
            if (--running == 0) {
                SetEvent(all_done);
            }
        });
    }
    DWORD index = 0;
    // Serves the canvas calls of the redraws while waiting; the joins come afterwards because they
    // would hold those calls up.
    EXPECT_EQ(CoWaitForMultipleHandles(0, INFINITE, 1, &all_done, &index), S_OK);
    for (auto& thread : threads) {
        thread.join();
    }
    CloseHandle(all_done);
    for (int client = 0; client < clients; ++client) {
        EXPECT_EQ(wrong[client], 0) << "client " << client;
    }
    EXPECT_EQ(canvas->threads(), std::set<std::thread::id>{std::this_thread::get_id()});
}

} // namespace

} // namespace vellum::testing
