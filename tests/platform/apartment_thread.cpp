/*
 * Runs a COM object in an apartment on its own thread and hands other threads marshalled access to
 * it. The constructor blocks until the worker has filled the streams, take_stream and take_proxy
 * use them up, and stop signals an event that ends the worker's wait. The worker touches streams_
 * only before it reports ready, so later access from the owning thread needs no lock.
 */
#include "tests/platform/apartment_thread.h"

#include <gtest/gtest.h>

#include <future>

namespace vellum::testing {

ApartmentThread::ApartmentThread(Factory make_object, int streams)
    : stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    , streams_(static_cast<size_t>(streams), nullptr)
{
    std::promise<void> ready;
    thread_ = std::thread([&, stop = stop_] {
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        {
            const auto object = make_object();
            for (IStream*& stream : streams_) {
                EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, object.get(), &stream), S_OK);
            }
        }
        ready.set_value();
        HANDLE handles[] = {stop};
        DWORD index = 0;
        // This wait dispatches incoming COM calls while it blocks; a plain wait on the event would
        // leave every proxy call hanging.
        EXPECT_EQ(CoWaitForMultipleHandles(0, INFINITE, 1, handles, &index), S_OK);
        CoUninitialize();
    });
    id_ = thread_.get_id();
    ready.get_future().wait();
}

ApartmentThread::~ApartmentThread()
{
    stop();
    for (IStream* stream : streams_) {
        if (stream != nullptr) {
            // The marshalled data holds its own reference to the object, which releasing the
            // stream alone would not drop.
            CoReleaseMarshalData(stream);
            stream->Release();
        }
    }
    CloseHandle(stop_);
}

IStream* ApartmentThread::take_stream()
{
    for (IStream*& stream : streams_) {
        if (stream != nullptr) {
            // The null left behind marks the slot as handed out, so the destructor skips it.
            return std::exchange(stream, nullptr);
        }
    }
    ADD_FAILURE() << "no stream left";
    return nullptr;
}

vellum::com::ComPtr<IDispatch> ApartmentThread::take_proxy()
{
    vellum::com::ComPtr<IDispatch> proxy;
    EXPECT_EQ(CoGetInterfaceAndReleaseStream(take_stream(), IID_IDispatch, proxy.put_void()), S_OK);
    return proxy;
}

void ApartmentThread::stop()
{
    if (thread_.joinable()) {
        SetEvent(stop_);
        thread_.join();
    }
}

} // namespace vellum::testing
