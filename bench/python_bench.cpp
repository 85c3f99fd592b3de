// A circle's Radius read from Python through vellum.automation's Dispatch
// (late-bound, by name), against a pybind11 property over the core
// circle's field, in the same iterations. Both are read as Python reads an
// attribute (PyObject_GetAttr, what LOAD_ATTR does), in batches.

#include <dlfcn.h>

#include <benchmark/benchmark.h>
#include <pybind11/embed.h>

#include <memory>

#include "bench/side_by_side.h"
#include "tests/support/temporary_registry.h"
#include "vellum/com/system.h"
#include "vellum/shapes/circle.h"

namespace py = pybind11;

PYBIND11_EMBEDDED_MODULE(direct_circle, module)
{
    py::class_<vellum::vl_Circle, std::shared_ptr<vellum::vl_Circle>>(module, "Circle")
        .def_property_readonly("Radius", [](const vellum::vl_Circle& circle) { return circle.Radius; });
}

namespace vellum::bench {
namespace {

constexpr int64_t reads_per_batch = 1000;
constexpr float radius = 50;

// The server module registered in a registry of the run's own.
bool registered()
{
    void* module = dlopen(VELLUM_SERVER_MODULE, RTLD_NOW);
    const auto register_server =
        module == nullptr ? nullptr : reinterpret_cast<HRESULT (*)()>(dlsym(module, "DllRegisterServer"));
    return register_server != nullptr && SUCCEEDED(register_server());
}

void read_in_batches(PyObject* object, PyObject* name)
{
    for (int64_t i = 0; i < reads_per_batch; ++i) {
        PyObject* value = PyObject_GetAttr(object, name);
        benchmark::DoNotOptimize(value);
        Py_XDECREF(value);
    }
}

void BM_PythonPropertyGetVsDirectGetter(benchmark::State& state)
{
    testing::TemporaryRegistry registry;
    py::scoped_interpreter interpreter;
    if (!registered()) {
        state.SkipWithError("the server module could not be registered");
        return;
    }
    py::module_::import("sys").attr("path").attr("insert")(0, VELLUM_PYTHON_PATH);
    const py::object automation = py::module_::import("vellum.automation");
    const py::object circle = automation.attr("Dispatch")("VellumServer.vl_Picture").attr("NewCircle")(1, 2, radius);
    auto core = std::make_shared<vl_Circle>();
    core->Radius = radius;
    const py::object direct = py::module_::import("direct_circle").attr("Circle");
    const py::object direct_circle = py::cast(core);
    const py::str name("Radius");
    if (circle.attr(name).cast<float>() != radius || direct_circle.attr(name).cast<float>() != radius) {
        state.SkipWithError("a read did not give the radius");
        return;
    }
    side_by_side(
        state, reads_per_batch, [&] { read_in_batches(circle.ptr(), name.ptr()); },
        [&] { read_in_batches(direct_circle.ptr(), name.ptr()); }, "direct_getter");
}
BENCHMARK(BM_PythonPropertyGetVsDirectGetter)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vellum::bench
