/*
 * Turns Python call arguments into the parameter block that automation expects, and maps an error
 * index in that block back to the caller's argument. Both ways of building one fill values_ and
 * named_ first; finish then points parameters_ at them.
 */
#include "vellum/python/call_arguments.h"

#include <string>

#include "vellum/python/value_conversion.h"

namespace py = pybind11;

namespace vellum::python {

namespace {

com::Variant argument_variant(py::handle value, size_t position)
{
    // position counts from zero, the message from one; exceptions other than type_error pass
    // through unchanged.
    try {
        return variant_of(value);
    } catch (const py::type_error& failure) {
        throw py::type_error("argument " + std::to_string(position + 1) + ": " + failure.what());
    }
}

} // namespace

CallArguments::CallArguments(const py::args& positional, const std::vector<std::pair<DISPID, py::handle>>& named)
    : positional_count_(positional.size())
{
    values_.reserve(named.size() + positional.size());
    named_.reserve(named.size());
    for (size_t index = 0; index < named.size(); ++index) {
        values_.push_back(argument_variant(named[index].second, positional.size() + index));
        named_.push_back(named[index].first);
    }
    // Automation wants named values first and positionals reversed: f(a, b, x=c) is stored as c,
    // b, a.
    for (size_t index = positional.size(); index-- > 0;) {
        values_.push_back(argument_variant(positional[index], index));
    }
    finish();
}

CallArguments CallArguments::property_put(py::handle value, bool none_is_nothing)
{
    CallArguments arguments;
    arguments.values_.push_back(
        none_is_nothing && value.is_none() ? com::Variant(static_cast<IDispatch*>(nullptr)) : variant_of(value));
    arguments.named_.push_back(DISPID_PROPERTYPUT);
    arguments.finish();
    return arguments;
}

bool CallArguments::puts_object() const noexcept { return values_.size() == 1 && values_[0].type() == VT_DISPATCH; }

// Undoes that order into a zero-based position: with two positionals and one named, index 0 gives
// 2, 1 gives 1 and 2 gives 0.
std::optional<unsigned> CallArguments::position_of(UINT argument_error) const noexcept
{
    if (argument_error >= values_.size()) {
        return std::nullopt;
    }
    if (argument_error < named_.size()) {
        return static_cast<unsigned>(positional_count_ + argument_error);
    }
    return static_cast<unsigned>(values_.size() - 1 - argument_error);
}

void CallArguments::finish() noexcept
{
    // These point into the vectors' storage, so a push_back after this could leave them dangling.
    parameters_.rgvarg = values_.empty() ? nullptr : values_.front().get();
    parameters_.cArgs = static_cast<UINT>(values_.size());
    parameters_.rgdispidNamedArgs = named_.empty() ? nullptr : named_.data();
    parameters_.cNamedArgs = static_cast<UINT>(named_.size());
}

} // namespace vellum::python
