#pragma once

// std::bit_cast where the standard library has it; the same through memcpy
// where it does not, as in the WebAssembly build's libc++.

#include <version>

#if defined(__cpp_lib_bit_cast)
#include <bit>
#else
#include <cstring>
#include <type_traits>
#endif

namespace vellum {

#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
template <typename To, typename From>
To bit_cast(const From& from) noexcept
{
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}
#endif

} // namespace vellum
