#pragma once

#include "vellum/files/file_calls.h"
#include "vellum/files/file_result.h"

namespace vellum::files {

// Takes the advisory lock of the file open at descriptor, exclusive for a
// save and shared for a load, so that no load of ours reads a text that a
// save of ours is writing in place. It lasts until the descriptor is
// closed. Waits a few seconds at most, so that a program that keeps the
// file locked cannot stop a save or a load for ever: then the refusal
// Refusal::locked, at the opening step.
FileResult lock_within_seconds(const FileCalls& calls, int descriptor, bool exclusive);

} // namespace vellum::files
