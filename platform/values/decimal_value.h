#pragma once

// DecimalValue: the exact value of a DECIMAL or a currency, and the
// roundings between them, numbers and text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "vellum/platform_api/variant_types.h"

namespace vellum::platform {

class DecimalValue {
public:
    // Zero.
    DecimalValue() = default;
    // Nothing for a DECIMAL whose scale is beyond 28, which none may have.
    static std::optional<DecimalValue> of(const DECIMAL& value);
    static DecimalValue of_currency(const CY& value);
    static DecimalValue of_whole(bool negative, uint64_t magnitude);
    // digits (decimal, any count) times ten to the power exponent, rounded
    // to at most max_scale decimals and to what 96 bits hold, ties to even;
    // nothing when even the whole number is beyond 96 bits.
    static std::optional<DecimalValue> of_digits(bool negative, std::string_view digits, int64_t exponent,
        int max_scale = 28);
    // value rounded to significant_digits digits, ties to even; nothing for
    // an infinity, NaN or beyond 96 bits.
    static std::optional<DecimalValue> of_real(double value, int significant_digits);
    // The exact value of value rounded to at most max_scale decimals, ties
    // to even; nothing for an infinity, NaN or beyond 96 bits.
    static std::optional<DecimalValue> of_real_exactly(double value, int max_scale);

    // Trailing zeros of the fraction kept, as they came.
    DECIMAL decimal() const;
    // The count of ten-thousandths, rounded, ties to even; nothing beyond 64 bits.
    std::optional<CY> currency() const;
    // Rounded to the nearest double.
    double real() const;
    // Rounded to a whole number, ties to even, as its sign and magnitude;
    // nothing beyond 64 bits.
    std::optional<std::pair<bool, uint64_t>> whole() const;
    // "-12.5": the digits, a "." before the fraction, trailing zeros of the
    // fraction dropped; "0" for zero.
    std::u16string text() const;
    bool is_zero() const { return mantissa_ == 0; }

private:
    __extension__ using Mantissa = unsigned __int128;
    static constexpr Mantissa limit = Mantissa{1} << 96;

    DecimalValue(bool negative, Mantissa mantissa, int scale) : negative_(negative), mantissa_(mantissa), scale_(scale)
    {
    }
    // The mantissa's decimal digits, "0" for zero.
    std::string digits() const;

    bool negative_ = false;
    Mantissa mantissa_ = 0;
    int scale_ = 0;
};

} // namespace vellum::platform
