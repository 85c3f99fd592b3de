// A circle's Radius read from a second single-threaded apartment through
// the platform's proxies: early-bound through its _vl_Circle proxy and
// late-bound through IDispatch::Invoke by dispatch id. The same program
// runs on our Linux platform and, built for Windows, on Wine's COM with
// VellumServer.dll, so that one run of windows/bench.sh sets the two side
// by side. Argument: the server module, which it registers. Prints each
// form's median, minimum and maximum nanoseconds per call; exits 1 when a
// call does not give the radius or the server cannot be used.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "vellum/com/system.h"
#include "vellum/server/guids.h"
#include "vellum/server/interfaces.h"

#ifndef _WIN32
#include <dlfcn.h>

#include <thread>
#endif

namespace {

constexpr DISPID radius_dispid = 0x40030003;
constexpr int calls_per_batch = 20000;
constexpr int repetitions = 7;
constexpr float radius = 50;

using EntryPoint = HRESULT(STDAPICALLTYPE*)();

// DllRegisterServer of the module, so that the proxies find its types.
bool registered(const char* module)
{
#ifdef _WIN32
    HMODULE loaded = LoadLibraryA(module);
    const auto entry = loaded != nullptr ? reinterpret_cast<EntryPoint>(
                                               reinterpret_cast<void*>(GetProcAddress(loaded, "DllRegisterServer")))
                                         : nullptr;
#else
    void* loaded = dlopen(module, RTLD_NOW);
    const auto entry = loaded != nullptr ? reinterpret_cast<EntryPoint>(dlsym(loaded, "DllRegisterServer")) : nullptr;
#endif
    return entry != nullptr && SUCCEEDED(entry());
}

// The circle's thread: makes it, hands it over in two streams and serves
// calls until stop is set.
struct Server {
    HANDLE ready = nullptr;
    HANDLE stop = nullptr;
    IStream* dispatch_stream = nullptr;
    IStream* early_stream = nullptr;
};

void serve(Server& server)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IDispatch* picture = nullptr;
    _vl_Picture* early = nullptr;
    _vl_Circle* circle = nullptr;
    if (SUCCEEDED(CoCreateInstance(vellum::server::CLSID_vl_Picture, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
            reinterpret_cast<void**>(&picture))) &&
        SUCCEEDED(picture->QueryInterface(vellum::server::IID__vl_Picture, reinterpret_cast<void**>(&early))) &&
        SUCCEEDED(early->NewCircle(radius, radius, radius, &circle))) {
        CoMarshalInterThreadInterfaceInStream(IID_IDispatch, circle, &server.dispatch_stream);
        CoMarshalInterThreadInterfaceInStream(vellum::server::IID__vl_Circle, circle, &server.early_stream);
    }
    SetEvent(server.ready);
    DWORD index = 0;
    CoWaitForMultipleHandles(0, INFINITE, 1, &server.stop, &index);
    for (IUnknown* held :
        {static_cast<IUnknown*>(circle), static_cast<IUnknown*>(early), static_cast<IUnknown*>(picture)}) {
        if (held != nullptr) {
            held->Release();
        }
    }
    CoUninitialize();
}

#ifdef _WIN32
DWORD WINAPI serve_thread(void* server)
{
    serve(*static_cast<Server*>(server));
    return 0;
}
#endif

double now_ns()
{
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Nanoseconds per call of a batch; right turns false when a call does not
// give the radius.
double early_batch_ns(_vl_Circle& circle, bool& right)
{
    const double start = now_ns();
    for (int i = 0; i < calls_per_batch; ++i) {
        float value = 0;
        right = right && SUCCEEDED(circle.get_Radius(&value)) && value == radius;
    }
    return (now_ns() - start) / calls_per_batch;
}

double late_batch_ns(IDispatch& circle, bool& right)
{
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    const double start = now_ns();
    for (int i = 0; i < calls_per_batch; ++i) {
        VARIANT value;
        VariantInit(&value);
        const HRESULT result = circle.Invoke(radius_dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
            &value, nullptr, nullptr);
        right = right && SUCCEEDED(result) && value.vt == VT_R4 && value.fltVal == radius;
    }
    return (now_ns() - start) / calls_per_batch;
}

void print(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-34s median %8.1f ns/call, min %8.1f, max %8.1f\n", what, times[times.size() / 2], times.front(),
        times.back());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vellum_bench_apartment_calls SERVER-MODULE\n");
        return 1;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (!registered(argv[1])) {
        std::fprintf(stderr, "cannot register %s\n", argv[1]);
        return 1;
    }
    Server server;
    server.ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    server.stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
#ifdef _WIN32
    HANDLE thread = CreateThread(nullptr, 0, serve_thread, &server, 0, nullptr);
#else
    std::thread thread([&server] { serve(server); });
#endif
    DWORD index = 0;
    CoWaitForMultipleHandles(0, INFINITE, 1, &server.ready, &index);
    IDispatch* late = nullptr;
    _vl_Circle* early = nullptr;
    bool right = server.dispatch_stream != nullptr && server.early_stream != nullptr &&
                 SUCCEEDED(CoGetInterfaceAndReleaseStream(server.dispatch_stream, IID_IDispatch,
                     reinterpret_cast<void**>(&late))) &&
                 SUCCEEDED(CoGetInterfaceAndReleaseStream(server.early_stream, vellum::server::IID__vl_Circle,
                     reinterpret_cast<void**>(&early)));
    std::vector<double> early_times;
    std::vector<double> late_times;
    if (right) {
        // One batch each first, so that neither pays for first use.
        early_batch_ns(*early, right);
        late_batch_ns(*late, right);
        for (int repetition = 0; repetition < repetitions; ++repetition) {
            early_times.push_back(early_batch_ns(*early, right));
            late_times.push_back(late_batch_ns(*late, right));
        }
    }
    if (early != nullptr) {
        early->Release();
    }
    if (late != nullptr) {
        late->Release();
    }
    SetEvent(server.stop);
#ifdef _WIN32
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
#else
    thread.join();
#endif
    CloseHandle(server.ready);
    CloseHandle(server.stop);
    CoUninitialize();
    if (!right) {
        std::fprintf(stderr, "a call did not give the radius\n");
        return 1;
    }
    std::printf("Radius get from a second apartment, %d repetitions of %d calls\n", repetitions, calls_per_batch);
    print("early-bound (_vl_Circle proxy)", early_times);
    print("late-bound (Invoke by dispatch id)", late_times);
    return 0;
}
