#pragma once

#include <functional>
#include <thread>
#include <vector>

#include "vellum/com/com_ptr.h"
#include "vellum/platform_api/com.h"

namespace vellum::testing {

// A thread with an apartment of its own that makes one object, hands it
// out in streams and then serves calls until stopped; stopping ends its
// apartment and the thread. The object itself is not kept: it lives as
// long as the streams and the proxies made from them.
class ApartmentThread {
public:
    using Factory = std::function<vellum::com::ComPtr<IDispatch>()>;

    // Returns once the object is made and marshalled into `streams` streams.
    explicit ApartmentThread(Factory make_object, int streams = 1);
    ApartmentThread(const ApartmentThread&) = delete;
    ApartmentThread& operator=(const ApartmentThread&) = delete;
    // stop(); unread streams are released.
    ~ApartmentThread();

    // The next unread stream, which the caller then owns.
    IStream* take_stream();
    // A proxy of the object for the calling thread's apartment, from the
    // next unread stream.
    vellum::com::ComPtr<IDispatch> take_proxy();
    // Ends the apartment and waits for the thread; later calls do nothing.
    void stop();
    std::thread::id id() const { return id_; }

private:
    HANDLE stop_ = nullptr;
    std::vector<IStream*> streams_;
    std::thread thread_;
    std::thread::id id_;
};

} // namespace vellum::testing
