#pragma once

// Handing an automation object to another Python thread, as the platform
// marshals it: hand_over(obj) on the object's thread gives a Handoff, whose
// take() on the other thread gives the object there, a proxy whose calls
// run on the object's thread while that thread serves them
// (vellum.automation.serve). A Handoff is taken once; one never taken lets
// go of the object when it is collected.

#include <pybind11/pybind11.h>

#include "vellum/com/com_ptr.h"

namespace vellum::python {

class Handoff {
public:
    explicit Handoff(pybind11::handle object);
    Handoff(Handoff&&) = default;
    ~Handoff();

    pybind11::object take();

private:
    com::ComPtr<IStream> stream_;
};

void add_handoff_type(pybind11::module_& module);

} // namespace vellum::python
