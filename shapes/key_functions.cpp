// The destructors of the interface classes, defined here rather than in
// their headers so that each class's vtable and type information live in
// the shapes' library alone, exported the same way however it is built.

#include "vellum/shapes/canvas.h"
#include "vellum/shapes/selectable.h"

namespace vellum {

HostValue::~HostValue() = default;

Canvas::~Canvas() = default;

Selectable::~Selectable() = default;

} // namespace vellum
