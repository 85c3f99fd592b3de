#pragma once

// Every error number the library raises, with its description, in one place.

#include <cstddef>
#include <cstdint>
#include <string>

#include "vellum/conversions/api.h"
#include "vellum/tokens/error.h"

namespace vellum::errors {

inline constexpr int32_t invalid_argument = 5;
inline constexpr int32_t overflow = 6;
inline constexpr int32_t out_of_memory = 7;
inline constexpr int32_t out_of_range = 9;
inline constexpr int32_t type_mismatch = 13;
inline constexpr int32_t disk_full = 61;
inline constexpr int32_t permission_denied = 70;
inline constexpr int32_t path_file_access = 75;
inline constexpr int32_t path_not_found = 76;
inline constexpr int32_t bad_file_name = 52;
inline constexpr int32_t file_not_found = 53;
inline constexpr int32_t device_io = 57;
inline constexpr int32_t object_required = 91;
inline constexpr int32_t member_not_supported = 438;
inline constexpr int32_t argument_not_optional = 449;
// A collection's index that names no item: the automation result
// DISP_E_BADINDEX, as every collection gives it.
inline constexpr int32_t bad_index = static_cast<int32_t>(0x8002000Bu);
// The error log raised as one error: severity bit, facility 4, code 1001.
inline constexpr int32_t raised_log = static_cast<int32_t>(0x800403E9u);

VELLUM_API Error invalid_argument_error();
VELLUM_API Error overflow_error();
VELLUM_API Error out_of_memory_error();
VELLUM_API Error out_of_range_error();
VELLUM_API Error type_mismatch_error();
// index given to a collection of count items.
VELLUM_API Error bad_index_error(int32_t index, size_t count);
// A drawing call on a shape or picture that has no canvas.
VELLUM_API Error no_canvas_error();
// An automation object, such as a host's canvas, that lacks a member called by name.
VELLUM_API Error member_not_supported_error();
// A call that leaves out an argument, which no member takes as optional.
VELLUM_API Error argument_not_optional_error();
// A failure of the file system, from the errno value of the failed call;
// the description is the system's own message for it.
VELLUM_API Error file_error(int errno_value);

} // namespace vellum::errors
