/*
 * Serves an automation object to Python through late binding. The attribute slots send ordinary
 * names to a DispatchObject, which looks up the member, then either invokes it or hands back a
 * Method that carries the lookup's result until it is called. Arguments are converted before
 * Invoke and results after it, so the GIL can be released in between. Reads, writes, calls,
 * iteration and interface queries first check that they run on the thread that built the wrapper.
 * Failures reach Python through error_conversion.h, which needs the GIL held again.
 */
#include "vellum/python/dispatch_object.h"

#include <pybind11/stl.h>

#include <vector>

#include "vellum/python/call_arguments.h"
#include "vellum/python/error_conversion.h"
#include "vellum/python/item_enumerator.h"
#include "vellum/python/thread_apartment.h"
#include "vellum/python/value_conversion.h"

namespace py = pybind11;

namespace vellum::python {

namespace {

// A method of an automation object, as an attribute read gives it.
struct Method {
    // Keeps the Dispatch alive while the method is, so `f = obj.Name` still works after obj itself
    // is dropped.
    py::object owner;
    // A copy, so the method does not depend on the member maps of its owner.
    Member member;
};

// Special means longer than two characters and starting with two underscores: "__len__" is
// Python's, while "_NewEnum" and a bare "__" go to the object.
bool is_special(PyObject* name)
{
    return PyUnicode_Check(name) && PyUnicode_GetLength(name) > 2 && PyUnicode_READ_CHAR(name, 0) == '_' &&
           PyUnicode_READ_CHAR(name, 1) == '_';
}

std::string_view utf8_view(py::handle name)
{
    // The view borrows the UTF-8 text that the str itself caches, so it must not outlive name.
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(name.ptr(), &size);
    // A str with a lone surrogate has no UTF-8 form; Python has then already set the error that is
    // thrown here.
    if (text == nullptr) {
        throw py::error_already_set();
    }
    return {text, static_cast<size_t>(size)};
}

// Runs a slot's work, turning what it throws into the Python error set and
// the slot's failure value.
template <class Work, class Result>
Result as_slot(Work work, Result failed)
{
    // The interpreter calls these slots directly, without the pybind11 wrapper that translates
    // exceptions for bound functions. The failure is therefore left as the pending Python error,
    // and failed tells the interpreter to look for it: null for a read, -1 for a write.
    try {
        return work();
    } catch (py::error_already_set& failure) {
        failure.restore();
    } catch (const py::builtin_exception& failure) {
        failure.set_error();
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    }
    return failed;
}

// The slots that make every attribute of a Dispatch a member of its object,
// but for Python's own special names.
PyObject* dispatch_getattro(PyObject* self, PyObject* name)
{
    if (is_special(name)) {
        return PyObject_GenericGetAttr(self, name);
    }
    // A slot returns a reference that its caller owns, hence release() rather than a borrowed
    // pointer.
    return as_slot([&] { return py::cast<DispatchObject&>(py::handle(self)).attribute(self, name).release().ptr(); },
        static_cast<PyObject*>(nullptr));
}

int dispatch_setattro(PyObject* self, PyObject* name, PyObject* value)
{
    if (is_special(name)) {
        return PyObject_GenericSetAttr(self, name, value);
    }
    return as_slot(
        [&] {
            // Python uses the same slot for `del obj.name`, with a null value.
            if (value == nullptr) {
                throw py::type_error("an automation object's members cannot be deleted");
            }
            py::cast<DispatchObject&>(py::handle(self)).set_attribute(name, value);
            return 0;
        },
        -1);
}

// The object a Dispatch of that program identifier or class identifier
// ("{...}") creates.
com::ComPtr<IDispatch> created(const std::u16string& name)
{
    // COM must be initialised on this thread before the class lookup and the creation below.
    ensure_apartment();
    CLSID clsid{};
    com::ComPtr<IDispatch> object;
    HRESULT result = S_OK;
    {
        // Creation may load a server and run its code, so other Python threads go on meanwhile.
        // The block ends before raise_failure, which builds Python objects and needs the GIL.
        py::gil_scoped_release unlocked;
        const auto* text = reinterpret_cast<LPCOLESTR>(name.c_str());
        // A leading brace selects the class identifier form; anything else, an empty name
        // included, is looked up as a program identifier.
        result = !name.empty() && name.front() == u'{' ? CLSIDFromString(text, &clsid) : CLSIDFromProgID(text, &clsid);
        if (SUCCEEDED(result)) {
            result = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.put_void());
        }
    }
    if (FAILED(result)) {
        raise_failure(result, u"Creating " + name);
    }
    return object;
}

DispatchObject dispatch_of(py::handle target)
{
    if (py::isinstance<DispatchObject>(target)) {
        const auto& object = target.cast<const DispatchObject&>();
        // The pointer may be used only in its own apartment, so wrapping it again from another
        // thread is refused before it is taken.
        object.check_thread();
        return DispatchObject(com::ComPtr<IDispatch>(object.dispatch()));
    }
    if (PyUnicode_Check(target.ptr())) {
        return DispatchObject(created(text_of_python(target)));
    }
    // Any other object through the IDispatch that serves it, as automation
    // clients would see it.
    com::Variant served = variant_of(target);
    // Python values that convert to plain automation values, such as a number, end here with a
    // TypeError.
    if (served.type() != VT_DISPATCH) {
        throw py::type_error("Dispatch takes a program identifier, a class identifier or an object");
    }
    return DispatchObject(com::ComPtr<IDispatch>(served.value().pdispVal));
}

// The object's identity, its IUnknown, which every interface of it shares.
uintptr_t identity_of(const DispatchObject& object)
{
    com::ComPtr<IUnknown> unknown;
    py::gil_scoped_release unlocked;
    object.dispatch()->QueryInterface(IID_IUnknown, unknown.put_void());
    // COM requires QueryInterface for IUnknown to give the same pointer for the same object each
    // time, so the address can stand for the object. It is returned as a number and holds no
    // reference.
    return reinterpret_cast<uintptr_t>(unknown.get());
}

} // namespace

// The member map is read from object_, not from the parameter, which has been moved from by then;
// this relies on object_ being declared before typed_members_. The constructing thread becomes the
// owner.
DispatchObject::DispatchObject(com::ComPtr<IDispatch> object)
    : object_(std::move(object))
    , typed_members_(MemberMap::of(object_.get()))
    , thread_(std::this_thread::get_id())
{
}

DispatchObject::~DispatchObject()
{
    // A proxy's last release waits for the object's thread, which may need
    // the GIL to let go of what the object holds.
    if (object_) {
        // The reset is explicit because the member's own destructor would run after this scope,
        // with the GIL held again.
        py::gil_scoped_release unlocked;
        object_.reset();
    }
}

void DispatchObject::check_thread() const
{
    if (std::this_thread::get_id() != thread_) {
        raise_error({RPC_E_WRONG_THREAD, u"vellum.automation",
            u"The object belongs to another thread's apartment: hand it over with vellum.automation.hand_over.",
            std::nullopt});
    }
}

// Looks in three places, cheapest first: the type information, the names asked for earlier, then
// the object itself. The lowered key makes Width and width the same member, while the object is
// asked with the spelling the caller used. typed is true only for a find in the type information,
// which lets attribute() decide how far to trust a refused get.
const Member* DispatchObject::member_named(py::handle name, bool& typed)
{
    const std::string_view text = utf8_view(name);
    const std::string key = lowered(text);
    typed = false;
    if (typed_members_) {
        if (const Member* member = typed_members_->find(key)) {
            typed = true;
            return member;
        }
    }
    if (const Member* member = asked_members_.find(key)) {
        return member;
    }
    if (const Member* member = asked_members_.ask(object_.get(), text, key)) {
        return member;
    }
    throw py::attribute_error(py::str("{} has no member {!r}")
                                  .format(type_name(), py::reinterpret_borrow<py::str>(name))
                                  .cast<std::string>());
}

py::object DispatchObject::attribute(py::handle self, py::handle name)
{
    check_thread();
    bool typed = false;
    const Member* member = member_named(name, typed);
    const auto method = [&] { return py::cast(Method{py::reinterpret_borrow<py::object>(self), *member}); };
    // A member known to be called, or one without a get, is not invoked by the read; the caller
    // gets something to call instead.
    if (member->is_called() || !member->get) {
        return method();
    }
    CallArguments none(py::args(), {});
    com::Variant result;
    EXCEPINFO exception{};
    // Starts beyond any real index, so an Invoke that reports no argument does not seem to blame
    // argument 0.
    UINT argument_error = UINT_MAX;
    const HRESULT outcome = try_invoke(member->dispid, DISPATCH_PROPERTYGET, none, result, exception, argument_error);
    // Without type information a name may be a method: a get it refuses.
    if (outcome == DISP_E_MEMBERNOTFOUND && !typed) {
        // The refusal is not raised, so its texts must be freed here. With type information the
        // same code is a real failure and falls through to be raised.
        clear_exception(exception);
        return method();
    }
    if (FAILED(outcome)) {
        raise_invoke_failure(outcome, exception, none.position_of(argument_error));
    }
    return python_value_of(result.value());
}

void DispatchObject::set_attribute(py::handle name, py::handle value)
{
    check_thread();
    bool typed = false;
    const Member* member = member_named(name, typed);
    // None put into an object property (one put by reference only) is
    // Nothing, a null object, as a script's Set x = Nothing sends it.
    const bool object_only = member->putref && !member->put;
    CallArguments arguments = CallArguments::property_put(value, object_only);
    // Automation clients put an object by reference where the member has
    // such a put; a member with only the other kind gets that one.
    const bool by_reference = arguments.puts_object() ? member->putref || !member->put : object_only;
    // A member with both puts takes a number by DISPATCH_PROPERTYPUT and an object by
    // DISPATCH_PROPERTYPUTREF. One with putref only gets PUTREF for either, and one with put only
    // gets PUT for either.
    invoke(member->dispid, by_reference ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT, arguments);
}

py::object DispatchObject::call(const Member& member, WORD flags, const py::args& positional, const py::kwargs& named)
{
    check_thread();
    std::vector<std::pair<DISPID, py::handle>> named_arguments;
    if (named.size() != 0) {
        // GetIDsOfNames takes the member's name first and its argument names after it. For f(1,
        // size=3) names is {f, size} and values is {3}, so dispids[1] belongs to values[0].
        std::vector<std::u16string> names{text_of_python(py::str(member.name))};
        std::vector<py::handle> values;
        for (const auto& [key, value] : named) {
            names.push_back(text_of_python(key));
            values.push_back(value);
        }
        // Filled only once names is complete: a later push_back could move the strings and leave
        // these pointers dangling.
        std::vector<LPOLESTR> pointers;
        for (std::u16string& text : names) {
            pointers.push_back(reinterpret_cast<LPOLESTR>(text.data()));
        }
        // Prefilled with DISPID_UNKNOWN so that a name the object did not resolve can be told
        // apart after a failure.
        std::vector<DISPID> dispids(names.size(), DISPID_UNKNOWN);
        HRESULT result = S_OK;
        {
            py::gil_scoped_release unlocked;
            result = object_->GetIDsOfNames(IID_NULL, pointers.data(), static_cast<UINT>(pointers.size()),
                LOCALE_USER_DEFAULT, dispids.data());
        }
        // Starts at 1 to skip the member's own identifier; the member is invoked by the one it
        // already has.
        for (size_t index = 1; index < dispids.size(); ++index) {
            if (FAILED(result) && dispids[index] == DISPID_UNKNOWN) {
                throw py::type_error(py::str("{}() has no argument named {!r}")
                                         .format(member.name, python_text(names[index]))
                                         .cast<std::string>());
            }
            named_arguments.emplace_back(dispids[index], values[index - 1]);
        }
    }
    // named_arguments holds borrowed handles, which named keeps alive during the conversion.
    CallArguments arguments(positional, named_arguments);
    return invoke(member.dispid, flags, arguments);
}

// Calling the Dispatch itself, as in shapes(1), goes to the object's default member. Both flags
// are sent because that member may be a method or a property with arguments. The name serves the
// named-argument lookup and its error message.
py::object DispatchObject::call_default(const py::args& positional, const py::kwargs& named)
{
    Member value;
    value.dispid = DISPID_VALUE;
    value.name = "value";
    return call(value, DISPATCH_METHOD | DISPATCH_PROPERTYGET, positional, named);
}

HRESULT DispatchObject::try_invoke(DISPID dispid, WORD flags, CallArguments& arguments, com::Variant& result,
    EXCEPINFO& exception, UINT& argument_error)
{
    // Invoke may wait for another thread or run code that needs the GIL, so holding it here could
    // deadlock. Nothing in this scope may touch Python objects; result stays a raw Variant until
    // the caller has the GIL back.
    py::gil_scoped_release unlocked;
    return object_->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, arguments.parameters(), result.put(),
        &exception, &argument_error);
}

py::object DispatchObject::invoke(DISPID dispid, WORD flags, CallArguments& arguments)
{
    com::Variant result;
    EXCEPINFO exception{};
    UINT argument_error = UINT_MAX;
    const HRESULT outcome = try_invoke(dispid, flags, arguments, result, exception, argument_error);
    if (FAILED(outcome)) {
        raise_invoke_failure(outcome, exception, arguments.position_of(argument_error));
    }
    return python_value_of(result.value());
}

py::object DispatchObject::items()
{
    check_thread();
    CallArguments none(py::args(), {});
    com::Variant result;
    EXCEPINFO exception{};
    UINT argument_error = UINT_MAX;
    const HRESULT outcome =
        try_invoke(DISPID_NEWENUM, DISPATCH_METHOD | DISPATCH_PROPERTYGET, none, result, exception, argument_error);
    // An object without _NewEnum is reported as a TypeError, which is what Python's iter() raises
    // for things that cannot be iterated.
    if (outcome == DISP_E_MEMBERNOTFOUND || outcome == DISP_E_UNKNOWNNAME) {
        clear_exception(exception);
        throw py::type_error(type_name() + " is not a collection: it has no _NewEnum");
    }
    if (FAILED(outcome)) {
        // No arguments were sent, so there is no position to report.
        raise_invoke_failure(outcome, exception, std::nullopt);
    }
    com::ComPtr<IEnumVARIANT> items;
    if (result.type() == VT_UNKNOWN || result.type() == VT_DISPATCH) {
        py::gil_scoped_release unlocked;
        // IDispatch derives from IUnknown, so punkVal reads the pointer correctly for both types.
        // A null pointer or a refused query leaves items empty, which the test below reports.
        if (IUnknown* enumerator = result.value().punkVal) {
            enumerator->QueryInterface(IID_IEnumVARIANT, items.put_void());
        }
    }
    if (!items) {
        raise_error({E_NOINTERFACE, u"vellum.automation", u"_NewEnum gave no IEnumVARIANT.", std::nullopt});
    }
    return py::cast(ItemEnumerator(std::move(items)));
}

py::object DispatchObject::queried(const std::u16string& iid)
{
    check_thread();
    IID interface_id{};
    // The text is checked before the object is asked, so a malformed identifier is a ValueError
    // and a missing interface an Error.
    if (FAILED(IIDFromString(reinterpret_cast<LPCOLESTR>(iid.c_str()), &interface_id))) {
        throw py::value_error("an interface identifier reads {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}");
    }
    com::ComPtr<IDispatch> face;
    HRESULT result = S_OK;
    {
        py::gil_scoped_release unlocked;
        result = object_->QueryInterface(interface_id, face.put_void());
    }
    if (FAILED(result)) {
        raise_failure(result, u"Asking for the interface " + iid);
    }
    // The constructor reads type information from the new pointer, so this Dispatch has its own
    // member maps.
    return py::cast(DispatchObject(std::move(face)));
}

std::vector<std::string> DispatchObject::member_names() const
{
    // Without type information the object's full member list is unknown, so dir() shows just the
    // names gathered by earlier lookups.
    return typed_members_ ? typed_members_->names() : asked_members_.names();
}

std::string DispatchObject::type_name() const
{
    // Used in messages and reprs, so it falls back to a general phrase when there is no type
    // information or it has no name.
    return typed_members_ && !typed_members_->type_name().empty() ? typed_members_->type_name() : "automation object";
}

void add_dispatch_types(py::module_& module)
{
    // A function of the module rather than a method of Dispatch: the attribute slot would send a
    // plain name such as query_interface to the automation object.
    module.def(
        "query_interface", [](DispatchObject& object, py::handle iid) { return object.queried(text_of_python(iid)); },
        py::arg("obj"), py::arg("iid"),
        "The object's dual interface iid (\"{...}\") as a Dispatch of its own: QueryInterface, late-bound.");
    py::class_<Method>(module, "Method", "A method of an automation object, called with its arguments.")
        .def("__call__",
            [](const Method& method, const py::args& positional, const py::kwargs& named) {
                // A property get with arguments looks like a call in Python. obj.Item(2) on such a
                // property sends both flags, while a true method gets DISPATCH_METHOD alone.
                const WORD flags = method.member.get_takes_arguments && !method.member.method
                                       ? DISPATCH_METHOD | DISPATCH_PROPERTYGET
                                       : DISPATCH_METHOD;
                return method.owner.cast<DispatchObject&>().call(method.member, flags, positional, named);
            })
        .def("__repr__", [](const Method& method) {
            return py::str("<method {}.{}>")
                .format(method.owner.cast<DispatchObject&>().type_name(), method.member.name);
        });

    py::class_<DispatchObject>(module, "Dispatch", py::custom_type_setup([](PyHeapTypeObject* heap_type) {
        // Replaces the attribute slots while the type is being built. The double-underscore
        // functions defined below remain reachable because the slots leave special names to
        // Python.
        heap_type->ht_type.tp_getattro = dispatch_getattro;
        heap_type->ht_type.tp_setattro = dispatch_setattro;
    }),
        "An automation object, late-bound: Dispatch(progid_or_clsid) creates one through the registry, "
        "Dispatch(obj) wraps another reference to obj.")
        .def(py::init(&dispatch_of), py::arg("progid_or_clsid"))
        .def("__call__", &DispatchObject::call_default)
        .def("__iter__", &DispatchObject::items)
        .def("__len__",
            [](py::object self) {
                // Goes through the same lookup as obj.Count, so an object without that member
                // raises AttributeError from len().
                py::object count = self.cast<DispatchObject&>().attribute(self, py::str("Count"));
                return count.cast<Py_ssize_t>();
            })
        .def("__dir__", &DispatchObject::member_names)
        .def("__repr__",
            [](const DispatchObject& object) {
                return py::str("<vellum.automation.Dispatch {}>").format(object.type_name());
            })
        .def("__eq__",
            [](const DispatchObject& object, py::handle other) {
                // The type test must come first, as the cast would throw for other values; those
                // simply compare unequal. The hash below uses the same identity, so two wrappers
                // of one object are equal and share a hash.
                return py::isinstance<DispatchObject>(other) &&
                       identity_of(object) == identity_of(other.cast<const DispatchObject&>());
            })
        .def("__hash__", [](const DispatchObject& object) { return std::hash<uintptr_t>()(identity_of(object)); });
}

} // namespace vellum::python
