/*
 * Reads a drawing argument's variant as a double, and from that as 32 colour bits.
 */
#include "vellum/view/canvas_number.h"

#include <cmath>
#include <type_traits>

#include "vellum/tokens/error_codes.h"

namespace vellum {

double number_from(const CanvasValue& value)
{
    return std::visit(
        [](const auto& held) -> double {
            if constexpr (std::is_arithmetic_v<std::decay_t<decltype(held)>>)
                return static_cast<double>(held);
            else
                throw errors::type_mismatch_error();
        },
        value);
}

int32_t colour_from(const CanvasValue& value)
{
    // The negated range test below also refuses NaN, which compares false.
    const double number = std::round(number_from(value));
    // Negative values are the signed reading of the same 32 bits.
    if (!(number >= -2147483648.0 && number <= 4294967295.0))
        throw errors::overflow_error();
    // Casting a negative double straight to uint32_t is undefined, hence int64_t first: -1 and
    // 4294967295 both end as -1.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(number)));
}

} // namespace vellum
