/*
 * Builds the library's errors, pairing each number with its description. Most texts are fixed; a
 * bad index and a file failure compose theirs at the call. The functions return the Error and
 * leave the throw to the caller.
 */
#include "vellum/tokens/error_codes.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "vellum/conversions/text.h"

namespace vellum::errors {

Error invalid_argument_error() { return Error(invalid_argument, u"Invalid procedure call or argument"); }
Error overflow_error() { return Error(overflow, u"Overflow"); }
Error out_of_memory_error() { return Error(out_of_memory, u"Out of memory"); }
Error out_of_range_error() { return Error(out_of_range, u"Subscript out of range"); }
Error type_mismatch_error() { return Error(type_mismatch, u"Type mismatch"); }
// Index 7 of 3 items reads "Index 7 is out of range: the collection holds 3 items".
Error bad_index_error(int32_t index, size_t count)
{
    return Error(bad_index,
        utf16_from_utf8("Index " + std::to_string(index) + " is out of range: the collection holds " +
                        std::to_string(count) + " items"));
}
Error no_canvas_error() { return Error(object_required, u"Object variable or With block variable not set"); }
Error member_not_supported_error()
{
    return Error(member_not_supported, u"Object doesn't support this property or method");
}
Error argument_not_optional_error() { return Error(argument_not_optional, u"Argument not optional"); }

namespace {

// Groups errno values into the few file errors clients know; a value not listed, such as EMFILE,
// becomes device_io.
int32_t file_error_number(int errno_value)
{
    switch (errno_value) {
    case ENOENT:
        return file_not_found;
    case ENOTDIR:
        return path_not_found;
    case EACCES:
    case EPERM:
    case EROFS:
        return permission_denied;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT // not on Windows
    // An exhausted quota counts as a full disk.
    case EDQUOT:
#endif
        return disk_full;
    case EISDIR:
    case ETXTBSY:
    case ENAMETOOLONG:
    case ELOOP:
        return path_file_access;
    default:
        return device_io;
    }
}

} // namespace

// Takes errno as an argument because later calls may overwrite it. The number is coarse, so the
// system's message keeps the exact cause: EROFS and EACCES share a number but not a text.
Error file_error(int errno_value)
{
    return Error(file_error_number(errno_value), utf16_from_utf8(std::strerror(errno_value)));
}

} // namespace vellum::errors
