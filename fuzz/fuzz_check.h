#pragma once

// The check that stops a fuzz target's run on a broken law.

#include <cstdio>
#include <cstdlib>

namespace vellum::fuzz {

// Aborts, which libFuzzer reports as a crash and keeps the input for.
inline void check(bool holds, const char* law)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", law);
        std::abort();
    }
}

} // namespace vellum::fuzz
