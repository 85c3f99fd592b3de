/*
 * Converts between Python's str and UTF-16 code units through Python's own codecs, raising the
 * Python error when one fails. Both functions need the GIL.
 */
#include "vellum/python/text_conversion.h"

#include <cstring>

namespace py = pybind11;

namespace vellum::python {

py::str python_text(std::u16string_view text)
{
    // -1 fixes the byte order, so a leading U+FEFF stays in the text instead of being taken as a
    // byte order mark.
    int little_endian = -1;
    PyObject* decoded = PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(text.data()),
        static_cast<Py_ssize_t>(text.size() * 2), "surrogatepass", &little_endian);
    if (decoded == nullptr) {
        throw py::error_already_set();
    }
    return py::reinterpret_steal<py::str>(decoded);
}

std::u16string text_of_python(py::handle text)
{
    if (!PyUnicode_Check(text.ptr())) {
        throw py::type_error(
            py::str("{} has no automation value: a text is expected").format(py::repr(text)).cast<std::string>());
    }
    // The "-le" codec writes no byte order mark, which would otherwise become the first character.
    const py::bytes encoded =
        py::reinterpret_steal<py::bytes>(PyUnicode_AsEncodedString(text.ptr(), "utf-16-le", "surrogatepass"));
    if (!encoded) {
        throw py::error_already_set();
    }
    char* bytes = nullptr;
    Py_ssize_t size = 0;
    PyBytes_AsStringAndSize(encoded.ptr(), &bytes, &size);
    std::u16string result(static_cast<size_t>(size) / 2, u'\0');
    std::memcpy(result.data(), bytes, result.size() * 2);
    return result;
}

} // namespace vellum::python
