#pragma once

#include <cmath>

#include "tokens/error_codes.h"

namespace vellum {

// The nearest single to value, ties to even. Throws the overflow error
// when that rounding leaves the single range; not-a-number passes through.
// Inline: hit tests round at every step.
inline float rounded_to_single(double value)
{
    // Halfway between the largest single and 2^128: from here on the
    // nearest single, ties to even, is infinity.
    constexpr double overflow_threshold = 0x1.ffffffp127;
    if (std::fabs(value) >= overflow_threshold) [[unlikely]] {
        throw errors::overflow_error();
    }
    return static_cast<float>(value);
}

} // namespace vellum
