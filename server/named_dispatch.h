#pragma once

// Calls on any automation object by member name, as the library reaches a
// host's canvas and a foreign selection. Identifiers are looked up on the
// object the first time each name is used and then kept.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vellum/com/com_ptr.h"
#include "vellum/com/variant.h"

namespace vellum::server {

class NamedDispatch {
public:
    // Holds its own reference to object, which must not be null.
    explicit NamedDispatch(com::ComPtr<IDispatch> object) noexcept : object_(std::move(object)) {}

    // The object, as given; no reference is added.
    IDispatch* object() const noexcept { return object_.get(); }

    // Each throws the object's failure as a vellum::Error: its own number
    // (scode), source and description when it raised an exception; the
    // member-not-supported error when it lacks the name; otherwise its
    // result as the number.

    // A property put of value, the argument named DISPID_PROPERTYPUT.
    void put(std::u16string_view name, com::Variant value);
    // A property put by reference of object (which may be null), named as a put's value is.
    void putref(std::u16string_view name, IDispatch* object);
    // A property get: the value exactly as the object gave it.
    com::Variant get(std::u16string_view name);
    // A method call with arguments in parameter order (passed last first);
    // its result exactly as the object gave it.
    com::Variant call(std::u16string_view name, std::span<com::Variant> arguments);

private:
    DISPID dispid_of(std::u16string_view name);
    void assigned(std::u16string_view name, WORD flags, com::Variant value);
    com::Variant invoked(std::u16string_view name, WORD flags, DISPPARAMS& parameters);

    com::ComPtr<IDispatch> object_;
    std::vector<std::pair<std::u16string, DISPID>> dispids_;
};

// Throws a failure that came without an exception record (from
// GetIDsOfNames, or a call such as CreateInstance) as a vellum::Error: the
// member-not-supported error for an unknown name or member; otherwise the
// result as the number, with the calling thread's error information as
// source and description when there is some.
[[noreturn]] void throw_failure(HRESULT failure);

} // namespace vellum::server
