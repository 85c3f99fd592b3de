#include "vellum/python/python_object_dispatch.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "vellum/com/implements.h"
#include "vellum/com/ole_text.h"
#include "vellum/python/error_conversion.h"
#include "vellum/python/value_conversion.h"

namespace py = pybind11;

namespace vellum::python {

namespace {

class PythonObjectDispatch;

// Each served object's IDispatch while it lives, so that an object passed
// twice is one automation object, and the way back from it, which needs
// no call (a call to a proxy would cross to another thread). Touched only
// with the GIL held.
struct ServedObjects {
    std::unordered_map<PyObject*, PythonObjectDispatch*> by_object;
    std::unordered_map<IUnknown*, PyObject*> by_dispatch;
};

ServedObjects& served_objects()
{
    static auto* objects = new ServedObjects;
    return *objects;
}

bool python_is_running() noexcept { return Py_IsInitialized() != 0 && _Py_IsFinalizing() == 0; }

std::u16string lowered(std::u16string_view name)
{
    std::u16string result(name);
    std::transform(result.begin(), result.end(), result.begin(),
        [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; });
    return result;
}

class PythonObjectDispatch final : public com::Implements<PythonObjectDispatch, IDispatch> {
public:
    // Takes a reference to object; the GIL is held.
    explicit PythonObjectDispatch(py::handle object) : object_(py::reinterpret_borrow<py::object>(object))
    {
        served_objects().by_object.emplace(object_.ptr(), this);
        served_objects().by_dispatch.emplace(static_cast<IDispatch*>(this), object_.ptr());
    }
    ~PythonObjectDispatch() override
    {
        if (!python_is_running()) {
            // The interpreter has gone: its objects went with it.
            static_cast<void>(object_.release());
            return;
        }
        py::gil_scoped_acquire locked;
        served_objects().by_object.erase(object_.ptr());
        served_objects().by_dispatch.erase(static_cast<IDispatch*>(this));
        object_ = py::object();
    }

    STDMETHOD(GetTypeInfoCount)(UINT* count) noexcept override
    {
        if (count == nullptr) {
            return E_POINTER;
        }
        *count = 0;
        return S_OK;
    }
    STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo** type_info) noexcept override
    {
        if (type_info != nullptr) {
            *type_info = nullptr;
        }
        return DISP_E_BADINDEX;
    }

    // Any name has an identifier, so that a put can make an attribute the
    // object lacks; a get or call of one it lacks fails at Invoke.
    // Parameters have no names.
    STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* dispids) noexcept override
    {
        if (names == nullptr || dispids == nullptr || count == 0) {
            return E_INVALIDARG;
        }
        const std::u16string key = lowered(com::text_of(names[0]));
        auto found = std::find(lowered_names_.begin(), lowered_names_.end(), key);
        if (found == lowered_names_.end()) {
            py::gil_scoped_acquire locked;
            names_.push_back(attribute_name(com::text_of(names[0])));
            lowered_names_.push_back(key);
            found = lowered_names_.end() - 1;
        }
        dispids[0] = static_cast<DISPID>(found - lowered_names_.begin()) + 1;
        std::fill(dispids + 1, dispids + count, DISPID_UNKNOWN);
        return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
    }

    STDMETHOD(Invoke)
    (DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
        UINT* argument_error) noexcept override
    {
        if (member < 1 || static_cast<size_t>(member) > names_.size()) {
            return DISP_E_MEMBERNOTFOUND;
        }
        if (parameters == nullptr) {
            return E_INVALIDARG;
        }
        const std::span<VARIANTARG> arguments(parameters->rgvarg, parameters->cArgs);
        const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
        if (parameters->cNamedArgs > (put ? 1U : 0U) ||
            (put && (parameters->cNamedArgs != 1 || parameters->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))) {
            return DISP_E_NONAMEDARGS;
        }
        py::gil_scoped_acquire locked;
        try {
            py::tuple values(arguments.size());
            for (size_t index = 0; index < arguments.size(); ++index) {
                try {
                    values[arguments.size() - 1 - index] = python_value_of(arguments[index]);
                } catch (const py::error_already_set&) {
                    if (argument_error != nullptr) {
                        *argument_error = static_cast<UINT>(index);
                    }
                    return DISP_E_TYPEMISMATCH;
                }
            }
            const py::str name(names_[static_cast<size_t>(member) - 1]);
            if (put) {
                if (values.size() != 1) {
                    return DISP_E_BADPARAMCOUNT;
                }
                py::setattr(object_, name, values[0]);
                return S_OK;
            }
            py::object value = py::reinterpret_steal<py::object>(PyObject_GetAttr(object_.ptr(), name.ptr()));
            if (!value) {
                if (!PyErr_ExceptionMatches(PyExc_AttributeError)) {
                    throw py::error_already_set();
                }
                PyErr_Clear();
                return DISP_E_MEMBERNOTFOUND;
            }
            if ((flags & DISPATCH_METHOD) != 0 && PyCallable_Check(value.ptr())) {
                value = value(*values);
            } else if (values.size() != 0 || (flags & DISPATCH_PROPERTYGET) == 0 || PyMethod_Check(value.ptr())) {
                // A get of a method is no get: it is called or not found.
                return DISP_E_MEMBERNOTFOUND;
            }
            if (result != nullptr) {
                com::Variant converted = variant_of(value);
                VariantClear(result);
                *result = converted.detach();
            }
            return S_OK;
        } catch (const py::error_already_set& raised) {
            fill_exception_info(raised, exception);
            return DISP_E_EXCEPTION;
        } catch (const py::builtin_exception& failure) {
            failure.set_error();
            fill_exception_info(py::error_already_set(), exception);
            return DISP_E_EXCEPTION;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }

private:
    // The object's own attribute that matches name, exactly or else
    // without regard to case, else name as it is (for a put to make). It
    // looks in dir() rather than reading the attribute, which an object may
    // watch.
    std::string attribute_name(std::u16string_view name) const
    {
        const std::u16string key = lowered(name);
        std::optional<std::string> found;
        const py::list attributes = py::reinterpret_steal<py::list>(PyObject_Dir(object_.ptr()));
        if (!attributes) {
            throw py::error_already_set();
        }
        for (const py::handle attribute : attributes) {
            const std::u16string text = text_of_python(attribute);
            if (text == name) {
                return attribute.cast<std::string>();
            }
            if (!found && lowered(text) == key) {
                found = attribute.cast<std::string>();
            }
        }
        return found.value_or(python_text(name).cast<std::string>());
    }

    py::object object_;
    // Names by identifier, from 1, as first asked for; touched with the GIL
    // held or on the object's own thread.
    std::vector<std::string> names_;
    std::vector<std::u16string> lowered_names_;
};

} // namespace

com::ComPtr<IDispatch> serving_dispatch(py::handle object)
{
    const auto found = served_objects().by_object.find(object.ptr());
    if (found != served_objects().by_object.end()) {
        return com::ComPtr<IDispatch>(static_cast<IDispatch*>(found->second));
    }
    com::ComPtr<PythonObjectDispatch> made = com::make<PythonObjectDispatch>(object);
    return com::ComPtr<IDispatch>(static_cast<IDispatch*>(made.get()));
}

py::object python_object_served_by(IUnknown* object)
{
    const auto found = served_objects().by_dispatch.find(object);
    return found == served_objects().by_dispatch.end() ? py::object()
                                                       : py::reinterpret_borrow<py::object>(found->second);
}

} // namespace vellum::python
