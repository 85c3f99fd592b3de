#pragma once

#include <cstdint>

#include "shapes/canvas.h"

namespace vellum {

// The number a drawing argument holds, of any integer or floating-point
// type; throws the type-mismatch error for anything else, an empty value too.
double number_from(const CanvasValue& value);

// A colour argument: any number whose integer value fits in 32 bits, signed
// or not, kept as its 32-bit pattern. Throws the type-mismatch error for a
// value that is no number and the overflow error for one that does not fit.
int32_t colour_from(const CanvasValue& value);

} // namespace vellum
