#pragma once

// A picture file loaded two ways that must agree on every file: DataLoad
// over the file's own bytes, and the same text as UTF-16, one code unit a
// byte, taken apart by hand as a load's steps say, through NextToken and
// each shape's UTF-16 Serialization.

#include <string>
#include <string_view>
#include <vector>

namespace vellum::testing {

// What a load gave: the records of its shapes and what it logged (for a
// failed load, the description of the log it raised).
struct LoadOutcome {
    bool failed = false;
    std::vector<std::u16string> records;
    std::u16string log;

    bool operator==(const LoadOutcome&) const = default;
};

// DataLoad of the file at path (UTF-8).
LoadOutcome loaded_through_bytes(const std::string& path);
// The file's bytes as UTF-16 text through the tokenizer and Serialization.
LoadOutcome loaded_through_text(std::string_view bytes);

} // namespace vellum::testing
