#pragma once

// The baselines for DataLoad and DataSave: what a program that knows
// nothing but this file format needs to do, with none of the picture's
// rules (no error log, no shared shapes, no 16-bit text, no leniency).

#include <string>
#include <vector>

#include "bench/mixed_drawing.h"

namespace vellum::bench {

// Reads the whole file with one read and parses it in one pass into plain
// structs: string views, std::from_chars, no copies. Only well-formed
// records as DataSave writes them are understood.
std::vector<PlainShape> ideal_load(const std::string& path);

// The ideal parser's work on one record: reads key "(" number ")" pairs
// from p up to the ")" that ends them, and returns where that ")" is.
const char* ideal_read_properties(const char* p, PlainShape& shape);

// The ideal writer's work on one record: appends it, without CR LF.
void ideal_append_record(std::string& out, const PlainShape& shape);

// Writes the bytes DataSave writes for these shapes: numbers with
// std::to_chars (whole values through the integer path) into one buffer,
// then one write and an fsync, as DataSave syncs too.
void ideal_save(const std::string& path, const std::vector<PlainShape>& shapes);

} // namespace vellum::bench
