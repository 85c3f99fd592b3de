// vellum.automation: the Python face of the platform's automation. Values
// are converted in value_conversion.cpp, failures in error_conversion.cpp,
// and the two kinds of objects live in dispatch_object.cpp (automation
// objects as Python sees them) and python_object_dispatch.cpp (Python
// objects as automation sees them).
//
// Lifetimes: a Dispatch holds one reference to its object until Python
// collects it; an IDispatch serving a Python object holds one reference to
// that object until the platform releases it. Each Python thread is an
// apartment of its own, and calls into the platform run without the GIL.

#include <pybind11/pybind11.h>

#include "vellum/python/dispatch_object.h"
#include "vellum/python/error_conversion.h"
#include "vellum/python/item_enumerator.h"
#include "vellum/python/thread_apartment.h"
#include "vellum/python/thread_handoff.h"

namespace py = pybind11;

PYBIND11_MODULE(automation, module)
{
    using namespace vellum::python;
    module.doc() =
        "Automation objects through the VellumServer platform, late-bound, and Python objects served to them.";
    add_error_type(module);
    add_dispatch_types(module);
    add_item_enumerator_type(module);
    add_handoff_type(module);

    py::class_<ApartmentScope>(module, "Apartment",
        "The calling thread's apartment, entered for a with block; a thread enters one by itself on first use.")
        .def(py::init<>())
        .def("__enter__",
            [](ApartmentScope& scope) -> ApartmentScope& {
                scope.enter();
                return scope;
            })
        .def("__exit__", [](ApartmentScope& scope, const py::args&) { scope.leave(); });

    module.def("serve", &serve_calls, py::arg("seconds") = 0.0,
        "Runs the calls that other threads make on this thread's objects, for up to seconds.");
}
