#pragma once

// The picture's side of the file layer (files/): its failures as the
// core's errors.

#include "vellum/files/file_result.h"

namespace vellum {

// Throws the error of a failed file operation, as the file error of its
// system error code or the refusal's own; where a failed save could not
// put the old text back, the log first says which copy holds it.
void throw_if_failed(const files::FileResult& result);

} // namespace vellum
