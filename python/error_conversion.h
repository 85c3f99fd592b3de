#pragma once

// Failures both ways: a failed call into the platform raised in Python as
// vellum.automation.Error, and a Python exception handed to the platform as
// the exception information of DISP_E_EXCEPTION.

#include <pybind11/pybind11.h>

#include <optional>
#include <string_view>

#include "vellum/com/system.h"

namespace vellum::python {

// Makes vellum.automation.Error in module and keeps it for raise_failure.
void add_error_type(pybind11::module_& module);

// The raised error's fields, gathered from wherever the platform put them.
struct Failure {
    HRESULT hresult;
    std::u16string source;
    std::u16string description;
    std::optional<unsigned> argument_index;
};

// Raises vellum.automation.Error for what a call (described by doing, such
// as u"Creating VellumServer.vl_Picture") failed with: the description of
// the thread's error information where there is one, else the code's own.
[[noreturn]] void raise_failure(HRESULT hresult, std::u16string_view doing);
// Raises vellum.automation.Error for a failed Invoke, from its exception
// information (freed here) and argument index.
[[noreturn]] void raise_invoke_failure(HRESULT hresult, EXCEPINFO& exception, std::optional<unsigned> argument_index);
[[noreturn]] void raise_error(const Failure& failure);
// Frees the texts of exception information that is not raised.
void clear_exception(EXCEPINFO& exception) noexcept;

// A Python exception as exception information (scode, source, description)
// for the caller of Invoke. An Error raised by the Python code keeps its
// own hresult, source and description.
void fill_exception_info(const pybind11::error_already_set& raised, EXCEPINFO* exception);

} // namespace vellum::python
