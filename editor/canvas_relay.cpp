/*
 * Every forwarded canvas call resolves its target here, throwing while none is set.
 */
#include "vellum/editor/canvas_relay.h"

#include "vellum/tokens/error_codes.h"

namespace vellum::editor {

Canvas& CanvasRelay::target() const
{
    if (target_ == nullptr)
        throw errors::invalid_argument_error();
    return *target_;
}

} // namespace vellum::editor
