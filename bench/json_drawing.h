#pragma once

// The drawing as JSON, for the simdjson reference: an array of objects
// such as {"kind":"Line","X1":10,"Y1":5.5,"DrawWidth":2}, with the same
// keys and number texts as the records and only the fields that differ
// from their defaults.

#include <string>
#include <vector>

#include "bench/mixed_drawing.h"

namespace vellum::bench {

std::string json_text(const std::vector<PlainShape>& shapes);

// Loads the file and parses it with simdjson's On-Demand API into plain structs.
std::vector<PlainShape> json_load(const std::string& path);

} // namespace vellum::bench
