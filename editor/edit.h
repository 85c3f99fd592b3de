#pragma once

#include <cstddef>
#include <string>

#include "vellum/editor/drawing.h"

namespace vellum::editor {

// One change to the drawing that knows how to reverse itself, through the
// object model alone: records from Serialization bring a shape's
// attributes back or make it anew, and the restacking members put it back
// in its place.
class Edit {
public:
    // The shape was made, with this record, on top.
    static Edit made(ShapeSlot shape, std::u16string record);
    // The shape, with this record, was taken out from index.
    static Edit removed(ShapeSlot shape, std::u16string record, size_t index);
    // The shape's record went from before to after (a move, a property).
    static Edit changed(ShapeSlot shape, std::u16string before, std::u16string after);
    // The shape went from one index to another.
    static Edit restacked(ShapeSlot shape, size_t from, size_t to);

    void undo(Drawing& drawing) const;
    void redo(Drawing& drawing) const;

    // The shape that the edit is about.
    const ShapeSlot& shape() const noexcept { return shape_; }

private:
    enum class Kind { made, removed, changed, restacked };

    Edit(Kind kind, ShapeSlot shape, std::u16string before, std::u16string after, size_t from, size_t to);

    Kind kind_;
    ShapeSlot shape_;
    // The record before and after the edit; empty where the shape was not in the drawing.
    std::u16string before_;
    std::u16string after_;
    // The indexes before and after a restacking or removal.
    size_t from_;
    size_t to_;
};

} // namespace vellum::editor
