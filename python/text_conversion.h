#pragma once

// Texts between Python and automation's UTF-16: any Unicode, lone
// surrogates kept both ways.

#include <pybind11/pybind11.h>

#include <string>
#include <string_view>

namespace vellum::python {

pybind11::str python_text(std::u16string_view text);
// Throws TypeError unless text is a str.
std::u16string text_of_python(pybind11::handle text);

} // namespace vellum::python
