#pragma once

// Each test takes the calling thread's log with the library's own
// taken_error_log, so that it sees only its own messages.
#include "tokens/error_log.h"
