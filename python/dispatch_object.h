#pragma once

// vellum.automation.Dispatch: an automation object as Python sees it,
// late-bound. Reading an attribute is a property get (or gives the method
// to call), writing one a put (putref for an object), a call a method call
// with positional and named arguments; names match without regard to case.
// It belongs to the thread that made it or took it over (thread_handoff.h),
// and holds one reference to the object until it is collected.

#include <pybind11/pybind11.h>

#include <memory>
#include <thread>

#include "vellum/com/com_ptr.h"
#include "vellum/com/variant.h"
#include "vellum/python/member_map.h"

namespace vellum::python {

class CallArguments;

class DispatchObject {
public:
    explicit DispatchObject(com::ComPtr<IDispatch> object);
    DispatchObject(DispatchObject&&) = default;
    ~DispatchObject();

    IDispatch* dispatch() const noexcept { return object_.get(); }

    // The attribute name: a property's value, or a Method for a method.
    // self is the Python object that holds this one.
    pybind11::object attribute(pybind11::handle self, pybind11::handle name);
    void set_attribute(pybind11::handle name, pybind11::handle value);
    // Calls member with arguments; flags as Invoke takes them.
    pybind11::object call(const Member& member, WORD flags, const pybind11::args& positional,
        const pybind11::kwargs& named);
    pybind11::object call_default(const pybind11::args& positional, const pybind11::kwargs& named);
    // Its items, through _NewEnum, for iteration. Throws TypeError when it
    // is no collection.
    pybind11::object items();
    // Its interface iid, by QueryInterface, as a Dispatch of its own.
    pybind11::object queried(const std::u16string& iid);
    std::vector<std::string> member_names() const;
    std::string type_name() const;
    // Fails unless the calling thread is the one the object belongs to.
    void check_thread() const;

private:
    // The member of that name, typed when the type information has it.
    // Throws AttributeError when the object knows no such name.
    const Member* member_named(pybind11::handle name, bool& typed);
    HRESULT try_invoke(DISPID dispid, WORD flags, CallArguments& arguments, com::Variant& result, EXCEPINFO& exception,
        UINT& argument_error);
    pybind11::object invoke(DISPID dispid, WORD flags, CallArguments& arguments);

    com::ComPtr<IDispatch> object_;
    std::shared_ptr<const MemberMap> typed_members_;
    // What GetIDsOfNames told of names the type information lacks.
    MemberMap asked_members_;
    std::thread::id thread_;
};

// Adds Dispatch and its Method to module.
void add_dispatch_types(pybind11::module_& module);

} // namespace vellum::python
