#pragma once

// Variant: the owner of one VARIANT, cleared when the Variant lets go of
// it. Move-only. It has a VARIANT's layout, so an array of Variants can be
// DISPPARAMS::rgvarg.

#include <cstdint>
#include <string_view>
#include <utility>

#include "vellum/com/bstr.h"
#include "vellum/com/system.h"

namespace vellum::com {

class Variant {
public:
    Variant() noexcept { VariantInit(&value_); }
    explicit Variant(int16_t value) noexcept : Variant() { set(VT_I2).iVal = value; }
    explicit Variant(int32_t value) noexcept : Variant() { set(VT_I4).lVal = value; }
    explicit Variant(float value) noexcept : Variant() { set(VT_R4).fltVal = value; }
    explicit Variant(double value) noexcept : Variant() { set(VT_R8).dblVal = value; }
    // VT_BOOL, VARIANT_TRUE or VARIANT_FALSE.
    explicit Variant(bool value) noexcept : Variant() { set(VT_BOOL).boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; }
    // VT_BSTR holding a copy of text. Throws std::bad_alloc.
    explicit Variant(std::u16string_view text) : Variant() { set(VT_BSTR).bstrVal = BStr(text).detach(); }
    explicit Variant(const char16_t* text) : Variant(std::u16string_view(text)) {}
    // VT_DISPATCH sharing object (AddRef; null stays null).
    explicit Variant(IDispatch* object) noexcept : Variant()
    {
        if (object != nullptr) {
            object->AddRef();
        }
        set(VT_DISPATCH).pdispVal = object;
    }
    Variant(Variant&& other) noexcept : value_(other.detach()) {}
    Variant& operator=(Variant&& other) noexcept
    {
        VARIANT taken = other.detach();
        VariantClear(&value_);
        value_ = taken;
        return *this;
    }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(&value_); }

    VARTYPE type() const noexcept { return value_.vt; }
    const VARIANT& value() const noexcept { return value_; }
    // For in-parameters, which a callee does not keep (DISPPARAMS arguments).
    VARIANT* get() noexcept { return &value_; }

    // Clears the value and gives its address to an out-parameter, whose
    // callee stores a value this then owns.
    VARIANT* put() noexcept
    {
        VariantClear(&value_);
        return &value_;
    }
    // Gives the value to the caller, who clears it; leaves this VT_EMPTY.
    [[nodiscard]] VARIANT detach() noexcept
    {
        VARIANT taken = value_;
        VariantInit(&value_);
        return taken;
    }
    // VariantCopy into out, which must hold a valid VARIANT: the caller owns
    // the copy (a new BSTR, an AddRef'd object).
    HRESULT copy_to(VARIANT* out) const noexcept { return VariantCopy(out, &value_); }
    // Converts the value in place (VariantChangeType); unchanged on failure.
    HRESULT change_type(VARTYPE type, USHORT flags = 0) noexcept
    {
        return VariantChangeType(&value_, &value_, flags, type);
    }

private:
    VARIANT& set(VARTYPE type) noexcept
    {
        value_.vt = type;
        return value_;
    }

    VARIANT value_;
};

static_assert(sizeof(Variant) == sizeof(VARIANT));

} // namespace vellum::com
