#pragma once

// What the fuzz targets share: a check that stops the run on a broken
// law, and a way to keep the error log from growing across inputs.

#include <cstdio>
#include <cstdlib>

#include "tokens/error.h"
#include "tokens/error_log.h"

namespace vellum::fuzz {

// Aborts, which libFuzzer reports as a crash and keeps the input for.
inline void check(bool holds, const char* law)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", law);
        std::abort();
    }
}

// Empties the calling thread's log.
inline void drain_error_log()
{
    try {
        RaiseErrors(u"fuzz");
    } catch (const Error&) {
    }
}

} // namespace vellum::fuzz
