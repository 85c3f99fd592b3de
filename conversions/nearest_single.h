#pragma once

#include <cmath>
#include <optional>

namespace vellum {

// The nearest single to value, ties to even, or nothing when that rounding
// leaves the single range; not-a-number passes through.
// Inline: hit tests round at every step.
inline std::optional<float> nearest_single(double value)
{
    // Halfway between the largest single and 2^128: from here on the
    // nearest single, ties to even, is infinity.
    constexpr double overflow_threshold = 0x1.ffffffp127;
    if (std::fabs(value) >= overflow_threshold) [[unlikely]] {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

} // namespace vellum
