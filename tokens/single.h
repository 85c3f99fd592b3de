#pragma once

namespace vellum {

// The nearest single to value, ties to even. Throws the overflow error
// when that rounding leaves the single range; not-a-number passes through.
float rounded_to_single(double value);

} // namespace vellum
