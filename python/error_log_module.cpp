// vellum.error_log: what the calling thread's picture loads and saves logged
// (records they could not read, values they left out). A load that succeeds
// keeps its messages in the thread's log, which grows until taken; a failed
// load or save raises the whole log as its error's description.

#include <pybind11/pybind11.h>

#include <algorithm>

#include "vellum/python/text_conversion.h"
#include "vellum/tokens/error_log.h"

namespace py = pybind11;

PYBIND11_MODULE(error_log, module)
{
    module.doc() = "The calling thread's log of problems met while reading pictures.";
    module.def(
        "take",
        [] {
            py::list messages;
            const std::u16string log = vellum::taken_error_log();
            for (size_t start = 0; start < log.size();) {
                const size_t end = std::min(log.find(u"\r\n", start), log.size());
                messages.append(vellum::python::python_text(std::u16string_view(log).substr(start, end - start)));
                start = end + 2;
            }
            return messages;
        },
        "The log's messages, in order, leaving it empty.");
}
