#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "vellum/conversions/api.h"

namespace vellum {

// The one exception type of the library: an error number, the source that
// raised it and a description, as an automation client finally sees them.
class VELLUM_API Error : public std::exception {
public:
    Error(int32_t number, std::u16string description, std::u16string source = u"VellumServer");

    int32_t number() const noexcept { return number_; }
    const std::u16string& source() const noexcept { return source_; }
    const std::u16string& description() const noexcept { return description_; }

    // The description in UTF-8.
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int32_t number_;
    std::u16string description_;
    std::u16string source_;
    std::string what_;
};

} // namespace vellum
