#pragma once

// The cases that hold our platform against the real one: the same table
// runs on Linux against platform/ and under Wine against its oleaut32, and
// each run writes one line a case, "inputs => results", for
// compare_results.sh to set side by side.

#include <cstdio>

#include "vellum/com/system.h"

namespace vellum::agreement {

// What differs between the two runs: where the pictures come from and
// whose IDispatch answers the dispatch cases.
struct Sides {
    // A new picture as IDispatch, one reference for the caller; null on failure.
    IDispatch* (*new_picture)();
    // The IDispatch whose answers are compared, for circle (our own
    // object): on Linux the circle itself, under Wine the platform's
    // standard dispatch over its type information. One reference for the caller.
    IDispatch* (*dispatch_of)(IDispatch* circle);
};

// Writes every case's line to out. Returns false, having said why on
// stderr, when a case could not be set up at all (no picture, say).
bool write_agreement_cases(std::FILE* out, const Sides& sides);

} // namespace vellum::agreement
