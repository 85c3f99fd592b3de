#pragma once

// Python objects served to the platform through IDispatch: a canvas handed
// to Initialize, a selection object, any object where an automation object
// is expected. Its methods and attributes are reached by name, without
// regard to case; a call's exception reaches the caller as DISP_E_EXCEPTION.

#include <pybind11/pybind11.h>

#include "vellum/com/com_ptr.h"

namespace vellum::python {

// The IDispatch that serves object: one for each object while the platform
// holds it, which holds a reference to the object until the platform lets
// go of it. Called with the GIL held.
com::ComPtr<IDispatch> serving_dispatch(pybind11::handle object);

// The Python object that object serves when it is such an IDispatch (not
// a proxy for one), else empty, so that a Python object comes back as
// itself. Called with the GIL held.
pybind11::object python_object_served_by(IUnknown* object);

} // namespace vellum::python
