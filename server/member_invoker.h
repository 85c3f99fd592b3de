#pragma once

// Builds member table entries from the early-bound methods themselves: the
// invoker is generated from the method's signature, and an entry whose
// declared parameters or result disagree with that signature does not
// compile.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include "vellum/server/member_table.h"
#include "vellum/server/ole_color.h"

namespace vellum::server {

// How a C++ parameter type of an interface method reads an argument and
// gives a result, and which table types it stands for.
template <class T>
struct ValueTraits;

template <>
struct ValueTraits<float> {
    static constexpr bool holds(ValueType type) { return type == ValueType::single; }
    static float read(const VARIANT& value) { return value.fltVal; }
    static void write(float value, VARIANT& out) { out.fltVal = value; }
    static void discard(float) {}
};

// 16-bit integers and booleans share the type; the table tells them apart.
template <>
struct ValueTraits<SHORT> {
    static constexpr bool holds(ValueType type) { return type == ValueType::int16 || type == ValueType::boolean; }
    static SHORT read(const VARIANT& value) { return value.iVal; }
    static void write(SHORT value, VARIANT& out) { out.iVal = value; }
    static void discard(SHORT) {}
};

template <>
struct ValueTraits<LONG> {
    static constexpr bool holds(ValueType type) { return type == ValueType::int32; }
    static LONG read(const VARIANT& value) { return value.lVal; }
    static void write(LONG value, VARIANT& out) { out.lVal = value; }
    static void discard(LONG) {}
};

template <>
struct ValueTraits<OLE_COLOR> {
    static constexpr bool holds(ValueType type) { return type == ValueType::colour; }
    static OLE_COLOR read(const VARIANT& value) { return value.ulVal; }
    static void write(OLE_COLOR value, VARIANT& out) { out.ulVal = value; }
    static void discard(OLE_COLOR) {}
};

// Read: borrowed from the argument. Written: the result takes ownership.
template <>
struct ValueTraits<BSTR> {
    static constexpr bool holds(ValueType type) { return type == ValueType::text; }
    static BSTR read(const VARIANT& value) { return value.bstrVal; }
    static void write(BSTR value, VARIANT& out) { out.bstrVal = value; }
    static void discard(BSTR value) { SysFreeString(value); }
};

// Read: borrowed from the argument. Written: the result takes ownership.
template <>
struct ValueTraits<VARIANT> {
    static constexpr bool holds(ValueType type) { return type == ValueType::variant; }
    static VARIANT read(const VARIANT& value) { return value; }
    static void write(const VARIANT& value, VARIANT& out) { out = value; }
    static void discard(VARIANT value) { VariantClear(&value); }
};

// Objects: read borrowed, written with the reference the method gave. A
// plain IDispatch is an object; a dual interface derived from it is a
// typed_object, whose member names the interface's table.
template <std::derived_from<IDispatch> Interface>
struct ValueTraits<Interface*> {
    static constexpr bool holds(ValueType type)
    {
        return type == (std::is_same_v<Interface, IDispatch> ? ValueType::object : ValueType::typed_object);
    }
    static Interface* read(const VARIANT& value) { return static_cast<Interface*>(value.pdispVal); }
    static void write(Interface* value, VARIANT& out) { out.pdispVal = value; }
    static void discard(Interface* value)
    {
        if (value != nullptr) {
            value->Release();
        }
    }
};

// An enumerator as IUnknown: written with the reference the method gave.
template <>
struct ValueTraits<IUnknown*> {
    static constexpr bool holds(ValueType type) { return type == ValueType::unknown; }
    static void write(IUnknown* value, VARIANT& out) { out.punkVal = value; }
    static void discard(IUnknown* value)
    {
        if (value != nullptr) {
            value->Release();
        }
    }
};

template <class T>
concept ResultType = requires(T value, VARIANT& out)
{
    ValueTraits<T>::write(value, out);
};

template <class T>
struct OutParameter : std::false_type {
    using Value = void;
};
template <ResultType T>
struct OutParameter<T*> : std::true_type {
    using Value = T;
};

template <class... Parameters>
struct LastOf {
    using Type = void;
};
template <class First, class... Rest>
struct LastOf<First, Rest...> {
    using Type = std::tuple_element_t<sizeof...(Rest), std::tuple<First, Rest...>>;
};

// An early-bound method: its interface, its inputs and its out-value, if any.
template <class Method>
struct Signature;

template <class Interface_, class... Parameters>
struct Signature<HRESULT (STDMETHODCALLTYPE Interface_::*)(Parameters...)> {
    using Interface = Interface_;
    using All = std::tuple<Parameters...>;
    static constexpr size_t count = sizeof...(Parameters);
    static constexpr bool has_out = OutParameter<typename LastOf<Parameters...>::Type>::value;
    using Out = typename OutParameter<typename LastOf<Parameters...>::Type>::Value;
    static constexpr size_t input_count = has_out ? count - 1 : count;
    template <size_t index>
    using Input = std::tuple_element_t<index, All>;

    static constexpr bool agrees_with(const ParameterList& parameters, ValueType result)
    {
        if (parameters.size() != input_count) {
            return false;
        }
        const bool inputs_agree = [&]<size_t... index>(std::index_sequence<index...>)
        {
            return (ValueTraits<Input<index>>::holds(parameters[index].type) && ...);
        }
        (std::make_index_sequence<input_count>());
        if constexpr (has_out) {
            return inputs_agree && ValueTraits<Out>::holds(result);
        } else {
            return inputs_agree && result == ValueType::none;
        }
    }
};

template <auto method>
HRESULT invoke_member(IDispatch& object, const com::Variant* arguments, VARTYPE result_type, VARIANT* result)
{
    using S = Signature<decltype(method)>;
    auto& target = static_cast<typename S::Interface&>(object);
    return [&]<size_t... index>(std::index_sequence<index...>)
    {
        if constexpr (S::has_out) {
            using Out = typename S::Out;
            Out value{};
            const HRESULT called = (target.*method)(
                ValueTraits<typename S::template Input<index>>::read(arguments[index].value())..., &value);
            if (SUCCEEDED(called)) {
                if (result == nullptr) {
                    ValueTraits<Out>::discard(value);
                } else {
                    VariantInit(result);
                    result->vt = result_type;
                    ValueTraits<Out>::write(value, *result);
                }
            }
            return called;
        } else {
            return (target.*method)(ValueTraits<typename S::template Input<index>>::read(arguments[index].value())...);
        }
    }
    (std::make_index_sequence<S::input_count>());
}

// The vtable offset of method, a virtual function, read from the pointer
// to it as the Itanium C++ ABI lays one out (which g++ follows for Windows
// too): two words, the first the offset plus one (on ARM the offset, with
// the flag in the second word).
template <auto method>
size_t vtable_offset_of()
{
    struct Representation {
        uintptr_t pointer;
        ptrdiff_t adjustment;
    };
    static_assert(sizeof(method) == sizeof(Representation));
    const auto pointer = method;
    Representation bits;
    std::memcpy(&bits, &pointer, sizeof bits);
#if defined(__arm__) || defined(__aarch64__)
    return bits.pointer;
#else
    return bits.pointer - 1;
#endif
}

// A table entry for method; fails to compile when the declared parameters
// or result do not fit the method's signature.
template <auto method>
consteval Member member(std::u16string_view name, DISPID dispid, MemberKind kind, ParameterList parameters,
    ValueType result, const MemberTable* result_interface = nullptr, bool restricted = false)
{
    if (!Signature<decltype(method)>::agrees_with(parameters, result)) {
        throw "the table entry disagrees with the method's signature";
    }
    return Member{name, dispid, kind, parameters, result, &invoke_member<method>, result_interface,
        &vtable_offset_of<method>, restricted};
}

template <auto method>
consteval Member method_member(std::u16string_view name, DISPID dispid, ParameterList parameters = {},
    ValueType result = ValueType::none)
{
    return member<method>(name, dispid, MemberKind::method, parameters, result);
}

// A method that gives a reference to the interface that result_interface
// describes.
template <auto method>
consteval Member method_member(std::u16string_view name, DISPID dispid, ParameterList parameters,
    const MemberTable& result_interface)
{
    return member<method>(name, dispid, MemberKind::method, parameters, ValueType::typed_object, &result_interface);
}

template <auto method>
consteval Member get_member(std::u16string_view name, DISPID dispid, ValueType type)
{
    return member<method>(name, dispid, MemberKind::get, {}, type);
}

// The value of a put is named RHS unless the member names it.
template <auto method>
consteval Member put_member(std::u16string_view name, DISPID dispid, ValueType type,
    std::u16string_view parameter = u"RHS")
{
    return member<method>(name, dispid, MemberKind::put, {{parameter, type}}, ValueType::none);
}

// A property get that script engines and browsers do not show, as a
// collection's _NewEnum.
template <auto method>
consteval Member restricted_get_member(std::u16string_view name, DISPID dispid, ValueType type)
{
    return member<method>(name, dispid, MemberKind::get, {}, type, nullptr, true);
}

template <auto method>
consteval Member putref_member(std::u16string_view name, DISPID dispid, ValueType type,
    std::u16string_view parameter = u"RHS")
{
    return member<method>(name, dispid, MemberKind::putref, {{parameter, type}}, ValueType::none);
}

} // namespace vellum::server
