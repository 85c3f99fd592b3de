#pragma once

// The declarative description of a dispatch interface: per member its
// name, dispatch identifier, kind, parameters and result, and the function
// that calls it early-bound. One table per interface drives name lookup,
// Invoke and the type information alike.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "vellum/com/system.h"
#include "vellum/com/variant.h"

namespace vellum::server {

// The automation types that members take and give.
enum class ValueType : uint8_t {
    none,
    single,
    int16,
    boolean,
    colour,
    int32,
    text,
    object,
    // A reference to IUnknown, or null (a collection's enumerator).
    unknown,
    // Any VARIANT, passed on as given (only by-reference is followed).
    variant,
    // A reference to an interface that a member table describes; the
    // member names the table (a result only).
    typed_object,
};

// The type an argument is coerced to and a result is given as.
constexpr VARTYPE vartype_of(ValueType type)
{
    switch (type) {
    case ValueType::none:
        return VT_EMPTY;
    case ValueType::single:
        return VT_R4;
    case ValueType::int16:
        return VT_I2;
    case ValueType::boolean:
        return VT_BOOL;
    case ValueType::colour:
        // As VB passes OLE_COLOR: script engines (VBScript) have no
        // unsigned 32-bit type, and system colours are negative Longs.
        return VT_I4;
    case ValueType::int32:
        return VT_I4;
    case ValueType::text:
        return VT_BSTR;
    case ValueType::variant:
        return VT_VARIANT;
    case ValueType::unknown:
        return VT_UNKNOWN;
    default:
        return VT_DISPATCH;
    }
}

// The Invoke flag of each kind.
enum class MemberKind : WORD {
    method = DISPATCH_METHOD,
    get = DISPATCH_PROPERTYGET,
    put = DISPATCH_PROPERTYPUT,
    putref = DISPATCH_PROPERTYPUTREF,
};

struct Parameter {
    std::u16string_view name;
    ValueType type = ValueType::none;
};

// A member's parameters in order; the canvas's Circle has the most.
class ParameterList {
public:
    static constexpr size_t capacity = 8;

    constexpr ParameterList() = default;
    constexpr ParameterList(std::initializer_list<Parameter> parameters)
    {
        if (parameters.size() > capacity) {
            throw "too many parameters";
        }
        for (const Parameter& parameter : parameters) {
            items_[size_++] = parameter;
        }
    }

    constexpr size_t size() const { return size_; }
    constexpr const Parameter& operator[](size_t index) const { return items_[index]; }
    constexpr const Parameter* begin() const { return items_.data(); }
    constexpr const Parameter* end() const { return items_.data() + size_; }

private:
    std::array<Parameter, capacity> items_{};
    size_t size_ = 0;
};

// Calls a member early-bound on object (the member's interface, seen as
// IDispatch) with the arguments already coerced, in parameter order. On
// success the value, if any, goes into result as result_type, or is let go
// of when result is null.
using Invoker = HRESULT (*)(IDispatch& object, const com::Variant* arguments, VARTYPE result_type, VARIANT* result);

// Where a member's early-bound method stands in its interface's vtable:
// the offset in bytes from the vtable's start.
using SlotOffset = size_t (*)();

struct MemberTable;

struct Member {
    std::u16string_view name;
    DISPID dispid = DISPID_UNKNOWN;
    MemberKind kind = MemberKind::method;
    ParameterList parameters;
    ValueType result = ValueType::none;
    Invoker invoke = nullptr;
    // The interface a typed_object result is; null for every other result.
    const MemberTable* result_interface = nullptr;
    SlotOffset vtable_offset = nullptr;
    // Kept from script engines' and browsers' view (a collection's _NewEnum).
    bool restricted = false;
};

// One interface: its name, identifier and members in slot order.
struct MemberTable {
    std::u16string_view name;
    IID iid;
    std::span<const Member> members;
};

} // namespace vellum::server
