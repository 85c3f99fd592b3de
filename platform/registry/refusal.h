#pragma once

// Telling a caller why the platform refused: the calling thread's error
// information, which hosts read with GetErrorInfo after the failure.

#include <string>
#include <string_view>

namespace vellum::platform {

// Makes source and description the calling thread's error information;
// when that cannot be made, the thread is left with none.
void set_error_description(std::u16string_view source, const std::string& description) noexcept;

// result, with the error information set to say why.
template <class Result>
Result refused(Result result, std::u16string_view source, const std::string& description) noexcept
{
    set_error_description(source, description);
    return result;
}

} // namespace vellum::platform
