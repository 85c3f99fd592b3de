#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "vellum/tokens/error.h"

namespace vellum::testing {

// The Error that member threw; a test failure if it threw none.
inline Error raised_by(const std::function<void()>& member)
{
    try {
        member();
    } catch (const Error& error) {
        return error;
    }
    ADD_FAILURE() << "nothing was raised";
    return Error(0, u"");
}

} // namespace vellum::testing
