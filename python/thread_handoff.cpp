/*
 * Carries one object between threads as a marshaled stream. The constructor writes the stream on
 * the giving thread, take() uses it up on the receiving one, and the destructor releases what was
 * not taken; stream_ being null marks a handoff that is spent.
 */
#include "vellum/python/thread_handoff.h"

#include "vellum/python/dispatch_object.h"
#include "vellum/python/error_conversion.h"
#include "vellum/python/thread_apartment.h"
#include "vellum/python/value_conversion.h"

namespace py = pybind11;

namespace vellum::python {

Handoff::Handoff(py::handle object)
{
    ensure_apartment();
    com::Variant value = variant_of(object);
    // A plain Python instance passes, since variant_of() serves it through IDispatch; None,
    // numbers and texts do not.
    if (value.type() != VT_DISPATCH || value.value().pdispVal == nullptr) {
        throw py::type_error("only an object can be handed to another thread");
    }
    if (py::isinstance<DispatchObject>(object)) {
        object.cast<const DispatchObject&>().check_thread();
    }
    HRESULT result = S_OK;
    {
        py::gil_scoped_release unlocked;
        result = CoMarshalInterThreadInterfaceInStream(IID_IDispatch, value.value().pdispVal, stream_.put());
    }
    if (FAILED(result)) {
        raise_failure(result, u"Handing the object over");
    }
}

Handoff::~Handoff()
{
    if (stream_) {
        py::gil_scoped_release unlocked;
        // The marshaled data holds a reference to the object, which releasing the stream alone
        // would not give up.
        CoReleaseMarshalData(stream_.get());
        stream_.reset();
    }
}

py::object Handoff::take()
{
    if (!stream_) {
        throw py::value_error("the object was taken already");
    }
    ensure_apartment();
    com::Variant object;
    HRESULT result = S_OK;
    {
        py::gil_scoped_release unlocked;
        VARIANT* raw = object.put();
        // The call releases the stream even when it fails, so it is detached first. A failed
        // take() therefore spends the handoff as well.
        result =
            CoGetInterfaceAndReleaseStream(stream_.detach(), IID_IDispatch, reinterpret_cast<void**>(&raw->pdispVal));
        if (SUCCEEDED(result)) {
            // Set only on success, so that the variant does not claim an object it never received.
            raw->vt = VT_DISPATCH;
        }
    }
    if (FAILED(result)) {
        raise_failure(result, u"Taking the object over");
    }
    return python_value_of(object.value());
}

void add_handoff_type(py::module_& module)
{
    py::class_<Handoff>(module, "Handoff", "An object on its way to another thread: take() it there, once.")
        .def("take", &Handoff::take, "The object, in the calling thread's apartment.");
    module.def(
        "hand_over", [](py::handle object) { return Handoff(object); }, py::arg("obj"),
        "Marshals obj for another thread, which takes it with Handoff.take().");
}

} // namespace vellum::python
