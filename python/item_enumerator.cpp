/*
 * Steps through a COM enumerator one item per Python next() call, on the thread that made the
 * wrapper, with the GIL released while the enumerator works.
 */
#include "vellum/python/item_enumerator.h"

#include "vellum/com/variant.h"
#include "vellum/python/error_conversion.h"
#include "vellum/python/value_conversion.h"

namespace py = pybind11;

namespace vellum::python {

ItemEnumerator::ItemEnumerator(com::ComPtr<IEnumVARIANT> items)
    : items_(std::move(items))
    , thread_(std::this_thread::get_id())
{
}

ItemEnumerator::~ItemEnumerator()
{
    // Releasing the enumerator may wait for another thread that needs the GIL, so it happens
    // inside this scope rather than in the member's destructor.
    if (items_) {
        py::gil_scoped_release unlocked;
        items_.reset();
    }
}

py::object ItemEnumerator::next()
{
    if (std::this_thread::get_id() != thread_) {
        raise_error({RPC_E_WRONG_THREAD, u"vellum.automation", u"The enumerator belongs to another thread's apartment.",
            std::nullopt});
    }
    com::Variant item;
    ULONG fetched = 0;
    HRESULT result = S_OK;
    {
        py::gil_scoped_release unlocked;
        result = items_->Next(1, item.put(), &fetched);
    }
    if (FAILED(result)) {
        raise_failure(result, u"Enumerating the items");
    }
    // The end is not a failure: Next returns S_FALSE, which passes the FAILED test, so the count
    // decides.
    if (fetched == 0) {
        throw py::stop_iteration();
    }
    return python_value_of(item.value());
}

void add_item_enumerator_type(py::module_& module)
{
    py::class_<ItemEnumerator>(module, "ItemEnumerator", "A collection's items, as its _NewEnum gives them.")
        .def("__iter__", [](py::object self) { return self; })
        .def("__next__", &ItemEnumerator::next);
}

} // namespace vellum::python
