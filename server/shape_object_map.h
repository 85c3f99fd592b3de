#pragma once

// Which object wraps each core shape, so that one shape is always one
// object: each shape object enters itself in its shape's wrapper note when
// it is made and leaves when it dies. A shape is reached only on its
// picture's thread (other apartments reach its object through proxies), so
// the note needs no lock.

#include "vellum/com/system.h"
#include "vellum/shapes/shape.h"

namespace vellum::server {

// The live object of shape, borrowed (no reference added), or null.
IDispatch* live_shape_object(const vl_Shape* shape) noexcept;

void add_shape_object(vl_Shape& shape, IDispatch* object) noexcept;
void remove_shape_object(vl_Shape& shape) noexcept;

} // namespace vellum::server
