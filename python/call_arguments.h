#pragma once

// The DISPPARAMS of a call from Python: the positional arguments in
// reverse order after the named ones, as Invoke takes them, each converted
// once (value_conversion.h) before anything is sent.

#include <pybind11/pybind11.h>

#include <optional>
#include <vector>

#include "vellum/com/variant.h"

namespace vellum::python {

class CallArguments {
public:
    // positional in order, then named with the identifiers that
    // GetIDsOfNames gave their names. Throws TypeError naming the argument
    // that cannot be converted.
    CallArguments(const pybind11::args& positional, const std::vector<std::pair<DISPID, pybind11::handle>>& named);
    // The one value of a property put; with none_is_nothing, None is a
    // null object rather than VT_EMPTY.
    static CallArguments property_put(pybind11::handle value, bool none_is_nothing);

    DISPPARAMS* parameters() noexcept
    {
        finish();
        return &parameters_;
    }
    // Whether the put's value is an object, which automation puts by reference.
    bool puts_object() const noexcept;
    // Which argument, counted from 0 as the caller wrote them (named ones
    // after the positional), Invoke's argument index names.
    std::optional<unsigned> position_of(UINT argument_error) const noexcept;

private:
    CallArguments() = default;
    void finish() noexcept;

    std::vector<com::Variant> values_;
    std::vector<DISPID> named_;
    size_t positional_count_ = 0;
    DISPPARAMS parameters_{};
};

} // namespace vellum::python
