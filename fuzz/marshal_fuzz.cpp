// A picture made through CoCreateInstance on a second apartment thread and
// handed to this one in marshal streams, with a circle it drew: a program
// of unmarshalling (any interface), stream bytes overwritten, sought and
// sized before they are read, CoReleaseMarshalData, calls through the
// proxies' IDispatch (any member, flags and arguments, the host's own
// object among them, so that calls come back to this thread) and through
// the early-bound interface proxies, proxies marshalled again within this
// apartment, waits with events set and reset, proxies released in any
// order and the picture's apartment ended early.
//
// Laws: every call answers a standard result; an unmarshalled object
// comes exactly with success; bytes that are not marshal data are
// RPC_E_INVALID_OBJREF and data read once is CO_E_OBJNOTCONNECTED the next
// time; once the thread is joined and everything released the process's
// live-object count is back where it started.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/argument_list.h"
#include "fuzz/byte_reader.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/host_dispatch.h"
#include "fuzz/server_module.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/temporary_registry.h"
#include "vellum/com/bstr.h"
#include "vellum/com/com_ptr.h"
#include "vellum/com/live_objects.h"
#include "vellum/server/guids.h"
#include "vellum/server/interfaces.h"

namespace {

using vellum::com::BStr;
using vellum::com::ComPtr;
using vellum::fuzz::ByteReader;
using vellum::fuzz::check;
using vellum::fuzz::is_standard_result;

// Prints the code in hex before check aborts, because the law's text alone does not say which
// value was answered.
void check_result(HRESULT result, const char* law)
{
    if (!is_standard_result(result)) {
        std::fprintf(stderr, "answered %08X\n", static_cast<unsigned>(result));
    }
    check(is_standard_result(result), law);
}

// The picture's thread: makes the picture and a circle, marshals them into
// streams and serves calls until told to stop.
class PictureThread {
public:
    // Returns once the new thread has filled streams_ with picture_streams streams of the picture
    // followed by one of the circle. With picture_streams at 3, indices 0 to 2 are the picture and
    // 3 is the circle. The event is manual-reset and starts unset.
    explicit PictureThread(size_t picture_streams) : stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
        std::promise<void> ready;
        // The handle and the count are captured by value; the promise and the members are reached
        // by reference, so the PictureThread must stay at its address while the thread runs.
        // Copying is deleted below.
        thread_ = std::thread([&, stop = stop_, picture_streams] {
            check(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED) == S_OK,
                "the picture's thread enters an apartment");
            {
                // These pointers live in an inner block, so they are released before ready is set
                // and well before CoUninitialize. From then on it is the marshal data and the
                // proxies made from it that refer to the objects.
                ComPtr<IDispatch> picture;
                check(CoCreateInstance(vellum::server::CLSID_vl_Picture, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                          picture.put_void()) == S_OK,
                    "the registered picture is made");
                ComPtr<_vl_Picture> early;
                ComPtr<_vl_Circle> circle;
                check(picture->QueryInterface(vellum::server::IID__vl_Picture, early.put_void()) == S_OK &&
                          early->NewCircle(10, 20, 5, circle.put()) == S_OK,
                    "the picture draws a circle");
                for (size_t i = 0; i < picture_streams; ++i) {
                    streams_.push_back(marshalled(picture.get()));
                }
                streams_.push_back(marshalled(circle.get()));
            }
            // Hands streams_ over: the thread does not touch the vector after this, so the
            // constructor's caller can use it without a lock.
            ready.set_value();
            HANDLE handles[] = {stop};
            DWORD index = 0;
            // In a single-threaded apartment this wait also dispatches incoming calls, which is
            // how calls made through the proxies get served. A plain WaitForSingleObject here
            // would leave those callers hanging.
            check(CoWaitForMultipleHandles(0, INFINITE, 1, handles, &index) == S_OK, "the picture's thread is stopped");
            CoUninitialize();
        });
        // A plain wait, which serves no calls to this apartment, so the new thread has to reach
        // set_value without calling back here.
        ready.get_future().wait();
    }
    PictureThread(const PictureThread&) = delete;
    PictureThread& operator=(const PictureThread&) = delete;
    ~PictureThread()
    {
        // The thread must be joined before the handle is closed, since it is waiting on that
        // handle.
        stop();
        CloseHandle(stop_);
    }

    // The streams, which the caller then owns.
    std::vector<ComPtr<IStream>>& streams() noexcept { return streams_; }

    // Can be called repeatedly: after the join the thread is no longer joinable and further calls
    // do nothing. A step, both ends of run and the destructor rely on this.
    void stop()
    {
        if (thread_.joinable()) {
            SetEvent(stop_);
            thread_.join();
        }
    }

private:
    // Must run in the object's own apartment, hence the calls from inside the picture's thread.
    // Both kinds of object are marshalled as IDispatch; other interfaces are asked for when
    // unmarshalling.
    static ComPtr<IStream> marshalled(IUnknown* object)
    {
        ComPtr<IStream> stream;
        check(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, object, stream.put()) == S_OK,
            "an object is marshalled");
        return stream;
    }

    HANDLE stop_;
    std::vector<ComPtr<IStream>> streams_;
    std::thread thread_;
};

// Picks one of six ids. The reference is to an object with static storage, so it stays valid after
// the return.
const IID& interface_of(ByteReader& input)
{
    static const IID unknown_iid{0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    static const IID* const iids[] = {&IID_IDispatch, &IID_IUnknown, &vellum::server::IID__vl_Picture,
        &vellum::server::IID__vl_Circle, &vellum::server::IID__vl_Line, &unknown_iid};
    return *iids[input.pick(std::size(iids))];
}

// The names looked up on a proxy: the picture's and the circle's members
// and one neither has.
constexpr std::array<const char16_t*, 16> member_names{u"NewCircle", u"NewLine", u"ObjectAt", u"IsDirty", u"SetDirty",
    u"Redraw", u"FileName", u"SelectedObject", u"RemoveSelectedObject", u"Cx", u"Radius", u"DrawWidth", u"ForeColor",
    u"Serialization", u"IsAt", u"Missing"};

// One input's run: it owns the picture's thread, the streams taken from it and every proxy gained
// on the way, and reads each decision from the input.
class Session {
public:
    // One to three picture streams are asked for, so with the circle's there are two to four in
    // all. The event is manual-reset or auto-reset by the input's choice.
    Session(ByteReader& input, const vellum::testing::ScratchFolder& scratch)
        : input_(input)
        , scratch_(scratch)
        , thread_(1 + input.pick(3))
        , event_(CreateEventW(nullptr, input.pick(2), FALSE, nullptr))
    {
        for (ComPtr<IStream>& stream : thread_.streams()) {
            streams_.push_back(std::move(stream));
        }
        host_ = vellum::com::make<vellum::fuzz::HostDispatch>();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() { CloseHandle(event_); }

    void run()
    {
        // At most 48 steps, fewer when the bytes run out. Input can also end in the middle of a
        // step, and the pick after the loop often reads from an empty reader, so pick has to give
        // a value even then.
        for (int steps = 0; !input_.empty() && steps < 48; ++steps) {
            step();
        }
        // Any order: the proxies first or the picture's apartment first.
        if (input_.pick(2) == 0) {
            thread_.stop();
        }
        proxies_.clear();
        streams_.clear();
        // Does nothing if the thread was already stopped above or by a step. Otherwise the
        // picture's apartment ends here, after its proxies have gone.
        thread_.stop();
    }

private:
    void step()
    {
        // Of the ten values, two go to unmarshal, two to invoke and one to each other case; 9
        // falls to default.
        switch (input_.pick(10)) {
        case 0:
        case 1:
            unmarshal();
            break;
        case 2:
            corrupt_stream();
            break;
        case 3:
            release_data();
            break;
        case 4:
        case 5:
            invoke();
            break;
        case 6:
            early_bound();
            break;
        case 7:
            marshal_again();
            break;
        case 8:
            wait();
            break;
        default:
            if (input_.pick(8) == 0) {
                // With even picks this is one step in eighty (1/10 times 1/8). The steps go on
                // afterwards, so later ones use streams and proxies whose apartment has ended.
                thread_.stop();
            } else if (!proxies_.empty()) {
                proxies_.erase(proxies_.begin() + static_cast<ptrdiff_t>(input_.pick(proxies_.size())));
            }
            break;
        }
    }

    // The pointer is borrowed from streams_, which keeps its entries until run clears it. With no
    // streams it is null and no input is used.
    IStream* some_stream() { return streams_.empty() ? nullptr : streams_[input_.pick(streams_.size())].get(); }
    // Borrowed as well. Adding to proxies_ may move the entries but keeps the reference; the erase
    // in step and the clear in run are what drop one.
    IUnknown* some_proxy() { return proxies_.empty() ? nullptr : proxies_[input_.pick(proxies_.size())].get(); }

    // Reading marshal data leaves the position behind it, so the callers rewind before each read
    // to start at the data's first byte.
    void rewind(IStream& stream)
    {
        LARGE_INTEGER start{};
        check(stream.Seek(start, STREAM_SEEK_SET, nullptr) == S_OK, "a stream rewinds");
    }

    void unmarshal()
    {
        IStream* stream = some_stream();
        if (stream == nullptr) {
            return;
        }
        rewind(*stream);
        ComPtr<IUnknown> object;
        const HRESULT result = CoUnmarshalInterface(stream, interface_of(input_), object.put_void());
        check_result(result, "CoUnmarshalInterface answers a standard result");
        check(SUCCEEDED(result) == (object != nullptr), "an object comes exactly with success");
        if (object != nullptr) {
            proxies_.push_back(std::move(object));
            // The data was marshalled for a single unmarshalling, so the same bytes must now be
            // refused. The stream stays in streams_, and later steps may pick it again.
            rewind(*stream);
            ComPtr<IUnknown> again;
            check(CoUnmarshalInterface(stream, IID_IUnknown, again.put_void()) == CO_E_OBJNOTCONNECTED,
                "marshal data is read once");
        }
    }

    // Seeks, sizes and overwrites a stream's bytes, then reads it as
    // marshal data.
    void corrupt_stream()
    {
        IStream* stream = some_stream();
        if (stream == nullptr) {
            return;
        }
        LARGE_INTEGER move{};
        // A signed byte, so the move ranges from -128 to 127.
        move.QuadPart = static_cast<int8_t>(input_.byte());
        ULARGE_INTEGER position{};
        // Origins 0 to 2 are start, current position and end; 3 is not a valid origin and is one
        // way to get STG_E_INVALIDFUNCTION. A refused seek does not end the step: the write goes
        // wherever the position is.
        const HRESULT sought = stream->Seek(move, input_.pick(4), &position);
        check(sought == S_OK || sought == STG_E_INVALIDFUNCTION, "Seek answers S_OK or STG_E_INVALIDFUNCTION");
        if (input_.pick(3) == 0) {
            ULARGE_INTEGER size{};
            // A new size of 0 to 23 bytes, which can cut the marshal data short.
            size.QuadPart = input_.pick(24);
            check(stream->SetSize(size) == S_OK, "SetSize succeeds");
        }
        std::array<uint8_t, 24> bytes{};
        // From 0 to 24 bytes. Zero is allowed and leaves the contents as they were.
        const size_t count = input_.pick(bytes.size() + 1);
        for (size_t i = 0; i < count; ++i) {
            bytes[i] = input_.byte();
        }
        ULONG written = 0;
        check(stream->Write(bytes.data(), static_cast<ULONG>(count), &written) == S_OK && written == count,
            "a memory stream takes what it is given");
        rewind(*stream);
        // Finds out whether the stream still holds 16 bytes; read is lower for a shorter stream,
        // and the check on too few bytes below uses it.
        std::array<uint8_t, 16> head{};
        ULONG read = 0;
        check(stream->Read(head.data(), static_cast<ULONG>(head.size()), &read) == S_OK && read <= head.size(),
            "a memory stream reads what it has");
        rewind(*stream);
        ComPtr<IUnknown> object;
        const HRESULT result = CoUnmarshalInterface(stream, interface_of(input_), object.put_void());
        // Success is accepted too, because the stream may have come through unchanged, for
        // instance when no bytes were written and the size was kept.
        check(result == S_OK || result == E_NOINTERFACE || result == RPC_E_INVALID_OBJREF ||
                  result == CO_E_OBJNOTCONNECTED || result == RPC_E_DISCONNECTED,
            "marshal data that was tampered with reads as an object or is refused");
        // If the stream was cut to 5 bytes and nothing was written, read is 5 and the one answer
        // accepted is RPC_E_INVALID_OBJREF.
        check(read == head.size() || result == RPC_E_INVALID_OBJREF, "too few bytes are not marshal data");
        if (object != nullptr) {
            proxies_.push_back(std::move(object));
        }
    }

    void release_data()
    {
        if (IStream* stream = some_stream()) {
            rewind(*stream);
            // The stream may have been read, released or overwritten by earlier steps, so success
            // is not required.
            check_result(CoReleaseMarshalData(stream), "CoReleaseMarshalData answers a standard result");
        }
    }

    // Null when there is no proxy or when it does not give IDispatch, so callers test the pointer
    // and not a result. The returned reference is the caller's own.
    ComPtr<IDispatch> some_dispatch()
    {
        ComPtr<IDispatch> dispatch;
        if (IUnknown* proxy = some_proxy()) {
            proxy->QueryInterface(IID_IDispatch, dispatch.put_void());
        }
        return dispatch;
    }

    // Asks the object itself for the two ids. member_names holds neither name, but the raw number
    // in invoke can hit their DISPIDs; the match makes invoke pass the scratch folder to the
    // arguments. A failed lookup counts as no match.
    bool names_file_member(IDispatch& object, DISPID dispid)
    {
        for (const char16_t* name : {u"DataLoad", u"DataSave"}) {
            LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
            DISPID found = DISPID_UNKNOWN;
            if (object.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &found) == S_OK && found == dispid) {
                return true;
            }
        }
        return false;
    }

    void invoke()
    {
        const ComPtr<IDispatch> object = some_dispatch();
        if (object == nullptr) {
            return;
        }
        DISPID dispid = DISPID_UNKNOWN;
        // One time in four the member is a raw number from -128 to 127, which takes in reserved
        // ids such as DISPID_PROPERTYPUT (-3). Otherwise it is looked up by name, and a failed
        // lookup does not prevent the Invoke that follows.
        if (input_.pick(4) == 0) {
            dispid = input_.number<int8_t>();
        } else {
            LPOLESTR names[] = {const_cast<LPOLESTR>(member_names[input_.pick(member_names.size())])};
            check_result(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &dispid),
                "GetIDsOfNames answers a standard result");
        }
        static constexpr WORD flags[] = {DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT,
            DISPATCH_PROPERTYPUTREF, DISPATCH_METHOD | DISPATCH_PROPERTYGET};
        const WORD flag = flags[input_.pick(std::size(flags))];
        // The host's object is the only one given: the server keeps what
        // it is given as a canvas or selection, and one of its own objects
        // there would make a cycle, the client's doing.
        IDispatch* const objects[] = {host_.get()};
        vellum::fuzz::ArgumentList arguments;
        const bool files = names_file_member(*object, dispid);
        arguments.make(input_, input_.pick(5), {objects, files ? &scratch_ : nullptr});
        DISPID put_id = DISPID_PROPERTYPUT;
        // A property put names its new value, the first element of the argument array, with
        // DISPID_PROPERTYPUT. Two arguments give cArgs 2 and cNamedArgs 1; with no arguments there
        // is nothing to name, and cNamedArgs stays 0.
        const bool puts = (flag & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0 && arguments.size() > 0;
        DISPPARAMS parameters{arguments.data(), puts ? &put_id : nullptr, arguments.size(), puts ? 1u : 0u};
        vellum::com::Variant result;
        EXCEPINFO exception{};
        UINT argument_error = 0;
        const HRESULT answer = object->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flag, &parameters,
            reinterpret_cast<VARIANT*>(&result), &exception, &argument_error);
        check_result(answer, "Invoke answers a standard result");
        // The strings of an EXCEPINFO belong to the caller. The structure started zeroed and
        // SysFreeString accepts null, so this also holds for calls that raised no exception.
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
    }

    float coordinate()
    {
        // Two picks in three take one of these. The large ones push float arithmetic over its
        // range: 1e30f squared, or 3.4e38f doubled, is beyond the largest float, about 3.4028e38.
        static constexpr float special[] = {0, 1, -1, 1e30f, -1e30f, 3.4e38f};
        return input_.pick(3) == 0 ? input_.number<float>() : special[input_.pick(std::size(special))];
    }

    // Tries the picture's interface first and then the circle's; a proxy that gives neither is
    // left alone. The queried pointer holds its own reference during the call.
    __attribute__((no_sanitize("vptr"))) void early_bound()
    {
        IUnknown* proxy = some_proxy();
        if (proxy == nullptr) {
            return;
        }
        ComPtr<_vl_Picture> picture;
        ComPtr<_vl_Circle> circle;
        if (proxy->QueryInterface(vellum::server::IID__vl_Picture, picture.put_void()) == S_OK) {
            picture_call(*picture);
        } else if (proxy->QueryInterface(vellum::server::IID__vl_Circle, circle.put_void()) == S_OK) {
            circle_call(*circle);
        }
    }

    // The interface proxies are vtables the platform builds at run time,
    // no C++ class derived from the interface, which is what the vptr
    // check looks for: early-bound calls go unchecked by it.
    __attribute__((no_sanitize("vptr"))) void picture_call(_vl_Picture& picture)
    {
        VARIANT_BOOL flag = VARIANT_FALSE;
        BStr text;
        ComPtr<IDispatch> found;
        ComPtr<_vl_Circle> circle;
        HRESULT result = S_OK;
        switch (input_.pick(8)) {
        case 0:
            result = picture.IsDirty(&flag);
            break;
        case 1:
            result = picture.SetDirty();
            break;
        case 2:
            result = picture.NewCircle(coordinate(), coordinate(), coordinate(), circle.put());
            break;
        case 3:
            result = picture.ObjectAt(coordinate(), coordinate(), found.put());
            break;
        case 4:
            result = picture.get_FileName(text.put());
            break;
        case 5:
            // Once the picture has the host's object, its calls to that object come back to this
            // apartment and are served while this thread waits for a proxy call to return.
            result = picture.Initialize(input_.pick(2) == 0 ? nullptr : host_.get());
            break;
        case 6:
            result = picture.Redraw();
            break;
        default:
            result = picture.RemoveSelectedObject();
            break;
        }
        check_result(result, "an early-bound call answers a standard result");
        // Objects the call gave join proxies_, so later steps can call them, marshal them and
        // release them in any order.
        if (circle != nullptr) {
            proxies_.push_back(ComPtr<IUnknown>(circle.get()));
        }
        if (found != nullptr) {
            proxies_.push_back(ComPtr<IUnknown>(found.get()));
        }
    }

    __attribute__((no_sanitize("vptr"))) void circle_call(_vl_Circle& circle)
    {
        SHORT width = 0;
        VARIANT_BOOL at = VARIANT_FALSE;
        BStr text;
        HRESULT result = S_OK;
        switch (input_.pick(7)) {
        case 0:
            result = circle.put_DrawWidth(input_.number<SHORT>());
            break;
        case 1:
            result = circle.get_DrawWidth(&width);
            break;
        case 2:
            result = circle.put_ForeColor(input_.number<OLE_COLOR>());
            break;
        case 3:
            result = circle.get_Serialization(text.put());
            break;
        case 4:
            // The temporary BStr lives until the whole call expression ends, so the string
            // outlasts the call and is then freed on this side.
            result = circle.put_Serialization(BStr(input_.text(24)).get());
            break;
        case 5:
            result = circle.IsAt(coordinate(), coordinate(), &at);
            break;
        default:
            result = circle.putref_Canvas(input_.pick(2) == 0 ? nullptr : host_.get());
            break;
        }
        check_result(result, "an early-bound call answers a standard result");
    }

    // A proxy marshalled and read back within this apartment is itself.
    void marshal_again()
    {
        IUnknown* proxy = some_proxy();
        if (proxy == nullptr) {
            return;
        }
        // A raw pointer, because the two ways out differ in who releases the stream:
        // CoReleaseMarshalData leaves it to the caller, while CoGetInterfaceAndReleaseStream
        // releases it itself.
        IStream* stream = nullptr;
        // The picked interface may be one the object lacks, so failure is a normal outcome here.
        const HRESULT marshalled = CoMarshalInterThreadInterfaceInStream(interface_of(input_), proxy, &stream);
        check_result(marshalled, "CoMarshalInterThreadInterfaceInStream answers a standard result");
        if (FAILED(marshalled)) {
            check(stream == nullptr, "a failed marshal gives no stream");
            return;
        }
        if (input_.pick(2) == 0) {
            check(CoReleaseMarshalData(stream) == S_OK, "marshal data is released");
            stream->Release();
            return;
        }
        ComPtr<IUnknown> object;
        check_result(CoGetInterfaceAndReleaseStream(stream, IID_IUnknown, object.put_void()),
            "CoGetInterfaceAndReleaseStream answers a standard result");
        ComPtr<IUnknown> identity;
        // COM identity is defined on the pointer that a query for IUnknown gives. The stored proxy
        // may point to another interface of the object, so it is queried before the comparison.
        proxy->QueryInterface(IID_IUnknown, identity.put_void());
        check(object == nullptr || object.get() == identity.get(), "an object keeps one identity in an apartment");
    }

    void wait()
    {
        switch (input_.pick(3)) {
        case 0:
            SetEvent(event_);
            break;
        case 1:
            ResetEvent(event_);
            break;
        default:
            break;
        }
        HANDLE handles[] = {event_};
        // A value no handle here can have: a wait that answers S_OK without setting the index is
        // caught by the last check.
        DWORD index = 99;
        const ULONG count = input_.pick(2);
        // The timeout is 0 to 2 milliseconds, so an unset event soon ends in RPC_S_CALLPENDING. If
        // the event is auto-reset, a wait it satisfies also resets it for later steps.
        const HRESULT result = CoWaitForMultipleHandles(0, input_.pick(3), count, count ? handles : nullptr, &index);
        check(result == S_OK || result == RPC_S_CALLPENDING, "a wait is signalled or times out");
        check(result != S_OK || index == 0, "a signalled wait names its handle");
    }

    ByteReader& input_;
    const vellum::testing::ScratchFolder& scratch_;
    // Members are initialised in declaration order, so input_ is bound before this reads from it,
    // and destroyed in reverse, so host_, streams_ and proxies_ go before the thread.
    PictureThread thread_;
    HANDLE event_;
    ComPtr<vellum::fuzz::HostDispatch> host_;
    std::vector<ComPtr<IStream>> streams_;
    std::vector<ComPtr<IUnknown>> proxies_;
};

// A registry of the target's own, where the server module is registered
// once, so that its classes are made and its interfaces' proxies built.
bool server_registered()
{
    // Constructed before the registration that writes to it, and kept for the whole process. The
    // outcome is stored too, so a failed registration is not tried again.
    static const vellum::testing::TemporaryRegistry registry;
    static const bool registered = vellum::fuzz::call_server_entry_point("DllRegisterServer") == S_OK;
    return registered;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    check(server_registered(), "the server registers");
    static const vellum::testing::ScratchFolder scratch("fuzz-marshal");
    // The folder is shared by all runs in the process; emptying it keeps one input's files from
    // affecting the next.
    scratch.clear();
    // Taken before the session makes its objects. The final check compares with this count and not
    // with zero, so objects that were already alive do not matter.
    const int64_t live_before = vellum::com::live_object_count();
    check(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED) == S_OK, "the thread enters an apartment");
    {
        // The inner block destroys the session, with its COM pointers and the picture's thread,
        // before CoUninitialize ends this apartment and the live objects are counted.
        ByteReader input(data, size);
        Session session(input, scratch);
        session.run();
    }
    CoUninitialize();
    check(vellum::com::live_object_count() == live_before, "nothing is left alive");
    return 0;
}
