#pragma once

// What VariantChangeType reads from a source: its text, or its number as
// the source holds it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "vellum/platform/values/decimal_value.h"
#include "vellum/platform/values/invariant_text.h"
#include "vellum/platform_api/variant_types.h"

namespace vellum::platform {

// A VT_BSTR's text, all of it.
std::u16string_view text_of(const VARIANT& value);
// The text as the system reads a number or a boolean from it: up to its
// first NUL, as a C string.
std::u16string_view read_text_of(const VARIANT& value);
// S_OK, DISP_E_OVERFLOW or DISP_E_TYPEMISMATCH.
HRESULT result_of(TextNumber outcome);

// A number as its source holds it: an integer (a boolean, an empty value),
// a single, a double (a date too), or a currency or decimal exactly.
struct Number {
    enum class Kind { signed_integer, unsigned_integer, single, real, exact } kind;
    int64_t signed_value = 0;
    uint64_t unsigned_value = 0;
    double real_value = 0;
    // The bytes of an integer source.
    size_t width = 0;
    DecimalValue exact = {};

    bool is_zero() const
    {
        return kind == Kind::exact ? exact.is_zero() : signed_value == 0 && unsigned_value == 0 && real_value == 0;
    }
    // The value as a double, rounded once.
    double real() const
    {
        switch (kind) {
        case Kind::signed_integer:
            return static_cast<double>(signed_value);
        case Kind::unsigned_integer:
            return static_cast<double>(unsigned_value);
        case Kind::exact:
            return exact.real();
        default:
            return real_value;
        }
    }
};

// The numeric value of an empty, integer, real, boolean, currency, date or
// decimal variant (a decimal of a valid scale); nothing for any other.
std::optional<Number> number_of(const VARIANT& value);

} // namespace vellum::platform
