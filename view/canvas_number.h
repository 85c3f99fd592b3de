#pragma once

#include <cstdint>

#include "vellum/shapes/canvas.h"

namespace vellum {

// The number a drawing argument holds; throws the type-mismatch error for a
// host's own value.
double number_from(const CanvasValue& value);

// A colour argument: any number whose integer value fits in 32 bits, signed
// or not, kept as its 32-bit pattern. Throws the type-mismatch error for a
// value that is no number and the overflow error for one that does not fit.
int32_t colour_from(const CanvasValue& value);

} // namespace vellum
