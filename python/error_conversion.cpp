/*
 * Translates failures between COM and Python in both directions. Outward, the raise functions
 * gather a Failure from the thread's error information or from an EXCEPINFO, and raise_error turns
 * it into the Python exception. Inward, fill_exception_info writes a Python exception into an
 * EXCEPINFO. Both directions share error_type, so add_error_type must run before anything is
 * raised. Texts in an EXCEPINFO are owned by whoever receives it, so they are either taken or
 * freed here.
 */
#include "vellum/python/error_conversion.h"

#include <array>
#include <cstdio>
#include <string>

#include "vellum/com/bstr.h"
#include "vellum/com/com_ptr.h"
#include "vellum/python/value_conversion.h"

namespace py = pybind11;

namespace vellum::python {

namespace {

// The error type, kept for the life of the process: the module holds it
// too, and an exception must be raisable until the interpreter ends.
PyObject* error_type = nullptr;

struct KnownResult {
    HRESULT hresult;
    const char16_t* text;
};

// What the codes a caller meets most often mean, for failures that carry
// no description of their own.
constexpr std::array known_results{
    KnownResult{DISP_E_UNKNOWNNAME, u"Unknown name."},
    KnownResult{DISP_E_MEMBERNOTFOUND, u"Member not found."},
    KnownResult{DISP_E_TYPEMISMATCH, u"Type mismatch."},
    KnownResult{DISP_E_OVERFLOW, u"Out of present range."},
    KnownResult{DISP_E_BADPARAMCOUNT, u"Invalid number of parameters."},
    KnownResult{DISP_E_PARAMNOTFOUND, u"Parameter not found."},
    KnownResult{DISP_E_PARAMNOTOPTIONAL, u"Parameter not optional."},
    KnownResult{DISP_E_NONAMEDARGS, u"Does not support named arguments."},
    KnownResult{DISP_E_BADVARTYPE, u"Bad variable type."},
    KnownResult{DISP_E_BADINDEX, u"Invalid index."},
    KnownResult{DISP_E_EXCEPTION, u"Exception occurred."},
    KnownResult{REGDB_E_CLASSNOTREG, u"Class not registered."},
    KnownResult{CO_E_CLASSSTRING, u"Invalid class string."},
    KnownResult{CO_E_DLLNOTFOUND, u"The server module could not be loaded."},
    KnownResult{CO_E_NOTINITIALIZED, u"The thread is in no apartment."},
    KnownResult{RPC_E_DISCONNECTED, u"The object invoked has disconnected from its clients."},
    KnownResult{RPC_E_WRONG_THREAD, u"The object belongs to another thread."},
    KnownResult{CO_E_OBJNOTCONNECTED, u"The object is not connected."},
    KnownResult{E_NOINTERFACE, u"No such interface supported."},
    KnownResult{E_INVALIDARG, u"One or more arguments are invalid."},
    KnownResult{E_OUTOFMEMORY, u"Out of memory."},
    KnownResult{E_POINTER, u"Invalid pointer."},
    KnownResult{E_NOTIMPL, u"Not implemented."},
    KnownResult{E_FAIL, u"Unspecified error."},
};

// A linear search through the table; a code that is not in it gets the general sentence at the
// end.
std::u16string meaning_of(HRESULT hresult)
{
    for (const KnownResult& known : known_results) {
        if (known.hresult == hresult) {
            return known.text;
        }
    }
    return u"The call failed.";
}

// Takes ownership of the text and nulls the field, so the string is freed once, when owned goes
// out of scope, and a later clear_exception finds nothing left.
std::u16string taken_text(BSTR& text)
{
    com::BStr owned;
    owned.attach(std::exchange(text, nullptr));
    return std::u16string(owned.view());
}

// DISP_E_TYPEMISMATCH with argument_index 1 and no source reads "Type mismatch. (0x80020005,
// argument 2)"; a source goes first inside the parentheses. The message counts arguments from 1,
// the attribute from 0.
py::str message_of(const Failure& failure)
{
    std::array<char, 16> code{};
    std::snprintf(code.data(), code.size(), "0x%08X", static_cast<unsigned>(failure.hresult));
    std::string details = code.data();
    if (failure.argument_index) {
        details += ", argument " + std::to_string(*failure.argument_index + 1);
    }
    const py::str description =
        python_text(failure.description.empty() ? meaning_of(failure.hresult) : failure.description);
    if (failure.source.empty()) {
        return py::str("{} ({})").format(description, details);
    }
    return py::str("{} ({}, {})").format(description, python_text(failure.source), details);
}

} // namespace

void add_error_type(py::module_& module)
{
    error_type = PyErr_NewExceptionWithDoc("vellum.automation.Error",
        "A call through automation failed: hresult, source, description and argument_index (counted from 0, or "
        "None) say how.",
        PyExc_Exception, nullptr);
    // Null means that creating the type failed, with the Python error already set.
    if (error_type == nullptr) {
        throw py::error_already_set();
    }
    // The module takes a reference of its own, so the one in error_type stays valid even if the
    // module's attribute is deleted.
    module.add_object("Error", py::handle(error_type));
}

void raise_error(const Failure& failure)
{
    py::object error = py::reinterpret_borrow<py::object>(error_type)(message_of(failure));
    // Stored as a signed number, as Python callers usually see an HRESULT: E_FAIL, 0x80004005,
    // becomes -2147467259.
    error.attr("hresult") = py::int_(static_cast<int32_t>(failure.hresult));
    error.attr("source") = python_text(failure.source);
    error.attr("description") =
        python_text(failure.description.empty() ? meaning_of(failure.hresult) : failure.description);
    // The test is for presence, not value, so argument 0 is kept as 0 and not turned into None.
    error.attr("argument_index") = failure.argument_index ? py::object(py::int_(*failure.argument_index)) : py::none();
    PyErr_SetObject(error_type, error.ptr());
    // Picks up the error set on the line above and carries it through the C++ frames.
    throw py::error_already_set();
}

void raise_failure(HRESULT hresult, std::u16string_view doing)
{
    // doing stands as the source until the error information names a better one. An empty
    // description is replaced in raise_error by the code's meaning.
    Failure failure{hresult, std::u16string(doing), {}, std::nullopt};
    com::ComPtr<IErrorInfo> information;
    // Compared with S_OK because S_FALSE, also a success code, means there is no information. The
    // call also clears the thread's error object.
    if (GetErrorInfo(0, information.put()) == S_OK && information) {
        com::BStr source;
        com::BStr description;
        if (SUCCEEDED(information->GetSource(source.put())) && source.length() != 0) {
            failure.source = source.view();
        }
        if (SUCCEEDED(information->GetDescription(description.put()))) {
            failure.description = description.view();
        }
    }
    raise_error(failure);
}

void raise_invoke_failure(HRESULT hresult, EXCEPINFO& exception, std::optional<unsigned> argument_index)
{
    // A server may postpone filling in the texts until they are wanted, so this has to run before
    // any field is read.
    if (exception.pfnDeferredFillIn != nullptr) {
        exception.pfnDeferredFillIn(&exception);
    }
    Failure failure{hresult, taken_text(exception.bstrSource), taken_text(exception.bstrDescription), std::nullopt};
    // The help file is not reported; it is taken only to be freed.
    taken_text(exception.bstrHelpFile);
    // DISP_E_EXCEPTION says merely that the details are in the structure, so the server's own code
    // replaces it when there is one.
    if (hresult == DISP_E_EXCEPTION && exception.scode != S_OK) {
        failure.hresult = exception.scode;
    }
    // The index is kept only for codes that concern a particular argument. The test uses Invoke's
    // own result, not the scode that may have replaced it.
    if (hresult == DISP_E_TYPEMISMATCH || hresult == DISP_E_PARAMNOTFOUND || hresult == DISP_E_OVERFLOW) {
        failure.argument_index = argument_index;
    }
    raise_error(failure);
}

void clear_exception(EXCEPINFO& exception) noexcept
{
    // SysFreeString accepts null, and the fields are left null, so clearing twice does no harm.
    SysFreeString(std::exchange(exception.bstrSource, nullptr));
    SysFreeString(std::exchange(exception.bstrDescription, nullptr));
    SysFreeString(std::exchange(exception.bstrHelpFile, nullptr));
}

void fill_exception_info(const py::error_already_set& raised, EXCEPINFO* exception)
{
    // A caller of Invoke may pass null when it wants no details.
    if (exception == nullptr) {
        return;
    }
    const py::object value = raised.value();
    HRESULT scode = E_FAIL;
    std::u16string source;
    std::u16string description;
    try {
        if (error_type != nullptr && PyObject_IsInstance(value.ptr(), error_type) == 1) {
            // Read as 64 bits so that both spellings of a code fit: -2147467259 and 2147500037
            // each become 0x80004005.
            scode = static_cast<HRESULT>(value.attr("hresult").cast<int64_t>());
            source = text_of_python(value.attr("source"));
            description = text_of_python(value.attr("description"));
        } else {
            // Any other exception travels as E_FAIL with its class as the source, so
            // ValueError("bad") arrives as source ValueError and description bad.
            source = text_of_python(raised.type().attr("__name__"));
            description = text_of_python(py::str(value));
        }
    } catch (const py::error_already_set&) {
        // Reading the attributes or calling str() can run Python code that raises. The code and
        // source read before that are kept.
        description = u"A Python exception that could not be described";
    }
    *exception = EXCEPINFO{};
    exception->scode = scode;
    // detach hands the strings to the caller of Invoke, which must free them.
    exception->bstrSource = com::BStr(source).detach();
    exception->bstrDescription = com::BStr(description).detach();
}

} // namespace vellum::python
