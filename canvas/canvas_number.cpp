/*
 * Unpacks a drawing argument by trying one numeric type after another, and folds the number into a
 * 32-bit colour.
 */
#include "canvas/canvas_number.h"

#include <cmath>

#include "tokens/error_codes.h"

namespace vellum {

namespace {

template <typename T>
bool read_as(const CanvasValue& value, double& number)
{
    // The pointer form gives null for any type but exactly T, where the reference form would
    // throw.
    const T* held = std::any_cast<T>(&value);
    if (held != nullptr)
        number = static_cast<double>(*held);
    return held != nullptr;
}

} // namespace

double number_from(const CanvasValue& value)
{
    double number = 0;
    if (read_as<int16_t>(value, number) || read_as<int32_t>(value, number) || read_as<float>(value, number)
        || read_as<double>(value, number) || read_as<int8_t>(value, number) || read_as<uint8_t>(value, number)
        || read_as<uint16_t>(value, number) || read_as<uint32_t>(value, number)
        || read_as<int64_t>(value, number) || read_as<uint64_t>(value, number))
        return number;
    throw errors::type_mismatch_error();
}

int32_t colour_from(const CanvasValue& value)
{
    const double number = std::round(number_from(value));
    // Negative values are the signed reading of the same 32 bits.
    if (!(number >= -2147483648.0 && number <= 4294967295.0))
        throw errors::overflow_error();
    // The step through int64_t keeps negative values defined: -1 and 4294967295 both end as the
    // pattern 0xFFFFFFFF.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(number)));
}

} // namespace vellum
