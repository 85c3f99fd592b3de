#pragma once

#include <cmath>
#include <limits>

#include "vellum/conversions/nearest_single.h"
#include "vellum/tokens/error_codes.h"

namespace vellum {

// The nearest single to value, ties to even. Throws the overflow error
// when that rounding leaves the single range; not-a-number passes through.
inline float rounded_to_single(double value)
{
    const std::optional<float> single = nearest_single(value);
    if (!single) [[unlikely]] {
        throw errors::overflow_error();
    }
    return *single;
}

// The same rounding for a calculation of many steps, checked once at its
// end: a hit test rounds at every step, and a test per step would cost
// more than the step. A rounding that leaves the single range gives an
// infinity, and only such a rounding does (an infinite input leaves the
// range too), so remembering whether any result was infinite tells
// whether rounded_to_single would have thrown at some step; until then
// every step gives the same single as rounded_to_single does.
class SingleSteps {
public:
    float rounded(double value)
    {
        const auto single = static_cast<float>(value);
        // Not-a-number compares false and passes, as above.
        overflowed_ |= std::fabs(single) > std::numeric_limits<float>::max();
        return single;
    }

    // Throws the overflow error when any step left the single range.
    void check() const
    {
        if (overflowed_) [[unlikely]] {
            throw errors::overflow_error();
        }
    }

private:
    bool overflowed_ = false;
};

} // namespace vellum
