/*
 * Keeps each shape's object as an uncounted pointer in the shape, so the object must remove itself
 * before it dies.
 */
#include "vellum/server/shape_object_map.h"

namespace vellum::server {

IDispatch* live_shape_object(const vl_Shape* shape) noexcept { return static_cast<IDispatch*>(shape->wrapper); }

void add_shape_object(vl_Shape& shape, IDispatch* object) noexcept { shape.wrapper = object; }

void remove_shape_object(vl_Shape& shape) noexcept { shape.wrapper = nullptr; }

} // namespace vellum::server
