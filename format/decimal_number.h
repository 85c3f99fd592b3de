#pragma once

// A number text of the shape records taken apart into exact decimal parts,
// so that each conversion can round once from the digits themselves.

#include <cstdint>
#include <string>
#include <string_view>

namespace vellum {

struct DecimalNumber {
    enum class Kind { finite, infinity, not_a_number };

    Kind kind = Kind::finite;
    bool negative = false;
    // The significant digits without leading or trailing zeros; empty for zero.
    std::string digits;
    // The value is digits times ten to this power.
    int64_t exponent = 0;

    // How many digits stand before the decimal point in positional form
    // (zero or less for a magnitude below 0.1); 0 for zero.
    int64_t integer_digit_count() const;
};

// Accepts an optional "+" or "-" followed by "Infinity", "NaN", or digits
// with at most one "." (".5" and "5." included) and an optional exponent:
// "E" or "e", an optional sign and digits. Anything else throws the
// type-mismatch error.
// UTF-16 text and 8-bit text (one byte a code unit) are read alike.
DecimalNumber parsed_decimal(std::u16string_view text);
DecimalNumber parsed_decimal(std::string_view text);

} // namespace vellum
