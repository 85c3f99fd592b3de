#pragma once

// A collection's items as a Python iterator, over the IEnumVARIANT its
// _NewEnum gives: `for shape in shapes:` as `For Each` in a script.

#include <pybind11/pybind11.h>

#include <thread>

#include "vellum/com/com_ptr.h"

namespace vellum::python {

class ItemEnumerator {
public:
    explicit ItemEnumerator(com::ComPtr<IEnumVARIANT> items);
    ItemEnumerator(ItemEnumerator&&) = default;
    ~ItemEnumerator();

    // The next item; throws StopIteration after the last.
    pybind11::object next();

private:
    com::ComPtr<IEnumVARIANT> items_;
    std::thread::id thread_;
};

void add_item_enumerator_type(pybind11::module_& module);

} // namespace vellum::python
