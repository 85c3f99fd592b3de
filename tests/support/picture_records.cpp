/*
 * Asks each shape of a picture for its record, keeping the order in which the picture lists them.
 */
#include "tests/support/picture_records.h"

namespace vellum::testing {

std::vector<std::u16string> records_of(const vl_Picture& picture)
{
    std::vector<std::u16string> records;
    for (const auto& shape : picture.shapes()) {
        records.push_back(shape->Serialization());
    }
    return records;
}

} // namespace vellum::testing
