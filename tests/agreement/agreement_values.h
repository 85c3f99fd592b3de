#pragma once

// What the agreement cases share: values made from a short description,
// their one-line texts, and the objects they pass.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>

#include "vellum/com/system.h"

namespace vellum::agreement {

// ---- Writing values ----------------------------------------------------

std::string hex(uint64_t value, int digits);
// The result's name, or its hexadecimal number.
std::string result_text(HRESULT result);
// "I4", "BYREF BSTR", "ARRAY I4".
std::string type_name(VARTYPE type);
std::string quoted(const OLECHAR* text, UINT length);
std::string bstr_text(BSTR text);
// The type and the value, what a reference points at included.
std::string value_text(const VARIANT& value);

template <class Number>
std::string number_text(Number value)
{
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// ---- Objects -------------------------------------------------------------

// An object that counts its references and is never deleted by Release, so
// that a case can print the count. Without a value it has no members; with
// one it answers a get of its default member (DISPID_VALUE) with a copy of
// it and counts those calls.
class CountedObject final : public IDispatch {
public:
    CountedObject() { VariantInit(&value_); }
    // Keeps a copy of value as its default member's.
    explicit CountedObject(const VARIANT& value);
    ~CountedObject() { VariantClear(&value_); }
    CountedObject(const CountedObject&) = delete;
    CountedObject& operator=(const CountedObject&) = delete;

    ULONG references() const { return references_; }
    // " refs N", and " value gets N flags F" once its value has been asked for.
    std::string state() const;

    STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
    STDMETHOD_(ULONG, Release)() override { return --references_; }
    STDMETHOD(GetTypeInfoCount)(UINT* count) override;
    STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
    STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    STDMETHOD(Invoke)
    (DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*, UINT*) override;

private:
    ULONG references_ = 1;
    bool has_value_ = false;
    VARIANT value_;
    unsigned value_gets_ = 0;
    WORD last_flags_ = 0;
};

// ---- Source values -------------------------------------------------------

// A value to convert or pass: its type and its number or text. A decimal
// keeps its 96 bits in whole (high 32) and natural (low 64).
struct Value {
    VARTYPE type;
    int64_t whole = 0;
    uint64_t natural = 0;
    double real = 0;
    const OLECHAR* text = nullptr;
    UINT length = 0;
    IDispatch* object = nullptr;
    BYTE scale = 0;
    BYTE sign = 0;
};

inline Value whole(VARTYPE type, int64_t value) { return {type, value}; }
inline Value natural(VARTYPE type, uint64_t value) { return {type, 0, value}; }
inline Value real(VARTYPE type, double value) { return {type, 0, 0, value}; }
inline Value of_type(VARTYPE type) { return {type}; }
inline Value object(VARTYPE type, IDispatch* value) { return {type, 0, 0, 0, nullptr, 0, value}; }
// A currency of count ten-thousandths.
inline Value currency(int64_t count) { return whole(VT_CY, count); }
// The decimal (high, low) / 10^scale, negative when negative.
inline Value decimal(bool negative, BYTE scale, uint32_t high, uint64_t low)
{
    return {VT_DECIMAL, high, low, 0, nullptr, 0, nullptr, scale, negative ? DECIMAL_NEG : BYTE{0}};
}
template <size_t N>
Value text(const OLECHAR (&value)[N])
{
    return {VT_BSTR, 0, 0, 0, value, N - 1};
}
// An array of two 32-bit integers (on Linux, which has no arrays, only its
// type with no array behind it).
inline Value array() { return of_type(VT_ARRAY | VT_I4); }

// The VARIANT of value; the caller clears it.
VARIANT made(const Value& value);

// The value types whose conversions are compared, each to each.
extern const VARTYPE supported_types[22];

// One VariantChangeTypeEx under the invariant locale, into a destination
// filled with a marker, as a line: the result, the value made, or a
// destination changed on failure; counted's state when given. The source
// is written as its value, or as source_text when that is given.
void change_type(std::FILE* out, const Value& source, VARTYPE type, USHORT flags,
    const CountedObject* counted = nullptr, const std::string& source_text = "");

} // namespace vellum::agreement
