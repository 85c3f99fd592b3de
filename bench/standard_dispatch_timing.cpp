// A circle's Radius read through IDispatch::Invoke by dispatch id, in one
// run under Wine: through VellumServer.dll's own Invoke, and through the
// system's standard dispatch (CreateStdDispatch over the same type
// information, calling the same circle through its dual interface's
// vtable). Timed with QueryPerformanceCounter in batches, the two sides in
// turn, in alternating order, for each of several repetitions. Argument:
// the DLL. Prints each side's median, minimum and maximum nanoseconds per
// call and the ratio of the medians; exits 1 when a call does not give the
// radius or the DLL cannot be used.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "vellum/server/guids.h"
#include "vellum/windows/standard_dispatch.h"

namespace {

constexpr DISPID radius_dispid = 0x40030003;
constexpr int calls_per_batch = 100000;
constexpr int repetitions = 9;

using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);

IDispatch* new_circle(const char* dll)
{
    HMODULE module = LoadLibraryA(dll);
    const auto get_class_object =
        module != nullptr
            ? reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")))
            : nullptr;
    IClassFactory* factory = nullptr;
    if (get_class_object == nullptr || FAILED(get_class_object(vellum::server::CLSID_vl_Picture, IID_IClassFactory,
                                           reinterpret_cast<void**>(&factory)))) {
        return nullptr;
    }
    IDispatch* picture = nullptr;
    factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&picture));
    factory->Release();
    if (picture == nullptr) {
        return nullptr;
    }
    OLECHAR name[] = L"NewCircle";
    LPOLESTR names[] = {name};
    DISPID dispid = DISPID_UNKNOWN;
    VARIANT arguments[3];
    for (VARIANT& argument : arguments) {
        VariantInit(&argument);
        argument.vt = VT_R4;
        argument.fltVal = 50;
    }
    DISPPARAMS parameters{arguments, nullptr, 3, 0};
    VARIANT circle;
    VariantInit(&circle);
    if (SUCCEEDED(picture->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &dispid))) {
        picture->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, &circle, nullptr, nullptr);
    }
    // The circle keeps what it needs of its picture.
    picture->Release();
    return circle.vt == VT_DISPATCH ? circle.pdispVal : nullptr;
}

double now_ns()
{
    static const double ns_per_tick = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return 1e9 / static_cast<double>(frequency.QuadPart);
    }();
    LARGE_INTEGER ticks;
    QueryPerformanceCounter(&ticks);
    return static_cast<double>(ticks.QuadPart) * ns_per_tick;
}

// Nanoseconds per call of a batch of Radius gets; right turns false when a
// call does not give the radius.
double batch_ns(IDispatch& dispatch, bool& right)
{
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    const double start = now_ns();
    for (int i = 0; i < calls_per_batch; ++i) {
        VARIANT value;
        VariantInit(&value);
        const HRESULT result = dispatch.Invoke(radius_dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
            &none, &value, nullptr, nullptr);
        right = right && SUCCEEDED(result) && value.vt == VT_R4 && value.fltVal == 50;
    }
    return (now_ns() - start) / calls_per_batch;
}

struct Figures {
    double median, minimum, maximum;
};

Figures figures_of(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vellum_bench_standard_dispatch VellumServer.dll\n");
        return 1;
    }
    CoInitialize(nullptr);
    IDispatch* ours = new_circle(argv[1]);
    IDispatch* standard = ours != nullptr ? vellum::windows::standard_dispatch_of(*ours) : nullptr;
    if (standard == nullptr) {
        std::fprintf(stderr, "no circle or no standard dispatch from %s\n", argv[1]);
        return 1;
    }
    bool right = true;
    // One batch each first, so that neither side pays for first use.
    batch_ns(*ours, right);
    batch_ns(*standard, right);
    std::vector<double> our_times;
    std::vector<double> standard_times;
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        if (repetition % 2 == 0) {
            our_times.push_back(batch_ns(*ours, right));
            standard_times.push_back(batch_ns(*standard, right));
        } else {
            standard_times.push_back(batch_ns(*standard, right));
            our_times.push_back(batch_ns(*ours, right));
        }
    }
    standard->Release();
    ours->Release();
    CoUninitialize();
    if (!right) {
        std::fprintf(stderr, "a call did not give the radius\n");
        return 1;
    }
    const Figures mine = figures_of(our_times);
    const Figures theirs = figures_of(standard_times);
    std::printf("Radius get by dispatch id, %d repetitions of %d calls\n", repetitions, calls_per_batch);
    std::printf("%-40s median %7.1f ns/call, min %7.1f, max %7.1f\n", "VellumServer.dll's Invoke", mine.median,
        mine.minimum, mine.maximum);
    std::printf("%-40s median %7.1f ns/call, min %7.1f, max %7.1f\n", "standard dispatch (CreateStdDispatch)",
        theirs.median, theirs.minimum, theirs.maximum);
    std::printf("ratio (ours / standard, medians): %.3f (target at most 0.5)\n", mine.median / theirs.median);
    return 0;
}
