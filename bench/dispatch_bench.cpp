// A circle's Radius read through automation, against reading the core
// shape's field directly in the same iterations: late-bound by dispatch
// identifier, late-bound by name (GetIDsOfNames, then Invoke, every
// call) and early-bound through _vl_Circle::get_Radius. Calls are timed
// in batches, so the clock's own cost is spread over many of them.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/side_by_side.h"
#include "vellum/com/com_ptr.h"
#include "vellum/server/class_factory.h"
#include "vellum/server/interfaces.h"
#include "vellum/server/shape_objects.h"
#include "vellum/shapes/circle.h"

namespace vellum::bench {
namespace {

constexpr int64_t calls_per_batch = 1000;
constexpr DISPID radius_dispid = 0x40030003;
constexpr float radius = 50;

// One picture's circle, as automation clients hold it and as its core.
struct CircleFixture {
    CircleFixture()
    {
        auto factory = com::make<server::PictureFactory>();
        factory->CreateInstance(nullptr, com::iid_of<_vl_Picture>(), picture.put_void());
        if (picture) {
            picture->NewCircle(100, 200, radius, circle.put());
        }
        dispatch = circle.query<IDispatch>();
        core = std::dynamic_pointer_cast<vl_Circle>(server::core_shape_of(circle.get()));
    }

    com::ComPtr<_vl_Picture> picture;
    com::ComPtr<_vl_Circle> circle;
    com::ComPtr<IDispatch> dispatch;
    std::shared_ptr<vl_Circle> core;
};

// The core field as a C++ caller of the document model reads it.
void read_core_fields(const vl_Circle& core)
{
    const vl_Circle* shape = &core;
    for (int64_t i = 0; i < calls_per_batch; ++i) {
        benchmark::DoNotOptimize(shape);
        float value = shape->Radius;
        benchmark::DoNotOptimize(value);
    }
}

// A batch of read's calls against a batch of core field reads, in every
// iteration; the row fails when a call does not give the radius.
template <class Read>
void against_core_field(benchmark::State& state, Read read)
{
    CircleFixture fixture;
    if (!fixture.core) {
        state.SkipWithError("no circle");
        return;
    }
    bool right = true;
    side_by_side(
        state, calls_per_batch,
        [&] {
            for (int64_t i = 0; i < calls_per_batch; ++i) {
                right = read(fixture) == radius && right;
            }
        },
        [&] { read_core_fields(*fixture.core); }, "core_field");
    if (!right) {
        state.SkipWithError("a call did not give the radius");
    }
}

float invoked_radius(IDispatch& circle, DISPID dispid)
{
    DISPPARAMS no_arguments{nullptr, nullptr, 0, 0};
    VARIANT value;
    VariantInit(&value);
    const HRESULT result = circle.Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &no_arguments,
        &value, nullptr, nullptr);
    return SUCCEEDED(result) && value.vt == VT_R4 ? value.fltVal : -1;
}

void BM_RadiusByDispatchId(benchmark::State& state)
{
    against_core_field(state, [](CircleFixture& fixture) { return invoked_radius(*fixture.dispatch, radius_dispid); });
}

void BM_RadiusByName(benchmark::State& state)
{
    against_core_field(state, [](CircleFixture& fixture) {
        OLECHAR name[] = u"Radius";
        LPOLESTR names[] = {name};
        DISPID dispid = DISPID_UNKNOWN;
        fixture.dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &dispid);
        return invoked_radius(*fixture.dispatch, dispid);
    });
}

void BM_RadiusEarlyBound(benchmark::State& state)
{
    against_core_field(state, [](CircleFixture& fixture) {
        float value = -1;
        fixture.circle->get_Radius(&value);
        return value;
    });
}

BENCHMARK(BM_RadiusByDispatchId);
BENCHMARK(BM_RadiusByName);
BENCHMARK(BM_RadiusEarlyBound);

} // namespace
} // namespace vellum::bench
