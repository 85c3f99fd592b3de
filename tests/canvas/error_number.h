#pragma once

#include <cstdint>

#include "tokens/error.h"

namespace vellum::testing {

// Runs the call and gives the number of the vellum::Error it throws, or 0 when it throws none.
template <typename Call>
int32_t error_number_of(Call&& call)
{
    try {
        call();
    } catch (const Error& error) {
        return error.number();
    }
    return 0;
}

} // namespace vellum::testing
