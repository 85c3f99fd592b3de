/*
 * Builds the error and converts its description to UTF-8 once, so what() can return a stored
 * pointer.
 */
#include "vellum/tokens/error.h"

#include "vellum/conversions/text.h"

namespace vellum {

// what_ reads the member, as the parameter is already moved from; this relies on description_
// being declared before what_.
Error::Error(int32_t number, std::u16string description, std::u16string source)
    : number_(number)
    , description_(std::move(description))
    , source_(std::move(source))
    , what_(utf8_from_utf16(description_))
{
}

} // namespace vellum
