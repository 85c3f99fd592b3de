#pragma once

// The agreement cases of currency, dates and decimals, of objects that
// have a default value, of arrays, and of the number texts that only the
// standard parser's wider reading accepts.

#include <cstdio>
#include <vector>

#include "tests/agreement/agreement_values.h"

namespace vellum::agreement {

// Currencies, dates and decimals at and beyond each range edge and on the
// halves of each rounding.
std::vector<Value> value_type_values();
// Texts of currencies, dates and decimals, and number texts in the forms of
// the standard parser: grouping, &H and &O, parentheses, signs after the
// number or apart from it.
std::vector<Value> value_type_texts();
// Objects with a default value, and arrays, converted to every type.
void default_value_and_array_cases(std::FILE* out);

} // namespace vellum::agreement
