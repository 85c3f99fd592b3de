#pragma once

#include <string>
#include <vector>

#include "vellum/document/picture.h"

namespace vellum::testing {

// The record of each of the picture's shapes, bottom first.
std::vector<std::u16string> records_of(const vl_Picture& picture);

} // namespace vellum::testing
