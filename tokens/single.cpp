#include "tokens/single.h"

#include <cmath>

#include "tokens/error_codes.h"

namespace vellum {

float rounded_to_single(double value)
{
    // Halfway between the largest single and 2^128: from here on the
    // nearest single, ties to even, is infinity.
    constexpr double overflow_threshold = 0x1.ffffffp127;
    if (std::fabs(value) >= overflow_threshold) {
        throw errors::overflow_error();
    }
    return static_cast<float>(value);
}

} // namespace vellum
