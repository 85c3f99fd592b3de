#pragma once

#include "conversions/single.h"
#include "tokens/error_codes.h"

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

} // namespace vellum
