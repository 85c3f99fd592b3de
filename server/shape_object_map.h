#pragma once

// Which object wraps each core shape on this thread, so that one shape is
// always one object: each shape object enters itself when it is made and
// leaves when it dies.

#include "com/system.h"
#include "shapes/shape.h"

namespace vellum::server {

// The live object of shape, borrowed (no reference added), or null.
IDispatch* live_shape_object(const vl_Shape* shape) noexcept;

// Throws std::bad_alloc.
void add_shape_object(const vl_Shape* shape, IDispatch* object);
void remove_shape_object(const vl_Shape* shape) noexcept;

} // namespace vellum::server
