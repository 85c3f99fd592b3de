#pragma once

// Conversions between singles and their shortest decimal texts, through the
// standard library's <charconv> where it has them for floating point, and
// otherwise through the C library, as the WebAssembly build's libc++ needs.
// Both give the same results bit for bit (tests/format/float_chars_test.cpp).

#include <charconv>
#include <version>

namespace vellum {

// std::from_chars for a float and chars_format::fixed, scientific or
// general, over strtof: the same pattern accepted, the same end, the same
// value and the same result_out_of_range for a value that rounds to zero
// or infinity.
std::from_chars_result portable_from_chars(const char* first, const char* last, float& value, std::chars_format format);
// std::to_chars for a float in chars_format::general with a precision,
// which the standard defines as printf's "%.*g".
std::to_chars_result portable_to_chars(char* first, char* last, float value, int precision);
// std::to_chars for a float in chars_format::general without a precision:
// "%.*g" with the fewest digits that read back as the value.
std::to_chars_result portable_to_chars(char* first, char* last, float value);

inline std::from_chars_result float_from_chars(const char* first, const char* last, float& value,
    std::chars_format format = std::chars_format::general)
{
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value, format);
#else
    return portable_from_chars(first, last, value, format);
#endif
}

inline std::to_chars_result float_to_chars(char* first, char* last, float value, int precision)
{
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value, std::chars_format::general, precision);
#else
    return portable_to_chars(first, last, value, precision);
#endif
}

inline std::to_chars_result float_to_chars(char* first, char* last, float value)
{
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value, std::chars_format::general);
#else
    return portable_to_chars(first, last, value);
#endif
}

} // namespace vellum
