#pragma once

#include <memory>

namespace vellum::editor {

class ShapeHandle;

// A shape of the drawing as edits name it. The slot outlives the object
// in it: an undone removal puts a new object, made from the old one's
// record, into the same slot, so every edit that names the slot reaches it.
using ShapeSlot = std::shared_ptr<ShapeHandle>;

} // namespace vellum::editor
