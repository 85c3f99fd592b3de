/*
 * Turns a failed Cairo status into an exception, keeping memory shortage apart from failures that
 * share one error.
 */
#include "vellum/canvas/cairo_status.h"

#include <cerrno>

#include "vellum/tokens/error_codes.h"

namespace vellum {

void throw_if_failed(cairo_status_t status)
{
    switch (status) {
    case CAIRO_STATUS_SUCCESS:
        return;
    case CAIRO_STATUS_NO_MEMORY:
        throw errors::file_error(ENOMEM);
    default:
        throw errors::invalid_argument_error();
    }
}

} // namespace vellum
