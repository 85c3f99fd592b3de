#pragma once

// The values that JavaScript hands to the picture and its shapes, coerced
// as the automation layer coerces a script's arguments through IDispatch:
// a number is a double, a string a text, true and false a boolean (-1 and
// 0), null no value of any type and every object an object. A value that
// does not convert is refused with the result Invoke gives for it, as a
// vellum::Error with that result as its number, before anything is stored.

#include <cstdint>
#include <string>

#include <emscripten/val.h>

namespace vellum::web {

// Invoke's results for a refused argument, as the platform defines them.
inline constexpr int32_t type_mismatch_result = static_cast<int32_t>(0x80020005u);
inline constexpr int32_t overflow_result = static_cast<int32_t>(0x8002000Au);
inline constexpr int32_t argument_not_optional_result = static_cast<int32_t>(0x8002000Fu);

// undefined is a missing argument, refused for every parameter.
float single_argument(const emscripten::val& value);
int16_t int16_argument(const emscripten::val& value);
int32_t int32_argument(const emscripten::val& value);
// 32 bits whatever the sign: -2147483648 to 4294967295.
int32_t colour_argument(const emscripten::val& value);
bool boolean_argument(const emscripten::val& value);
std::u16string text_argument(const emscripten::val& value);
// An object, or null; any other value is a type mismatch.
const emscripten::val& object_argument(const emscripten::val& value);

} // namespace vellum::web
