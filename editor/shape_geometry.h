#pragma once

#include <string_view>

namespace vellum::editor {

enum class ShapeKind { circle, ellipse, line, rectangle };

// The kind whose record this is ("Circle(...)" and so on); throws the
// invalid-argument error for any other text.
ShapeKind kind_of_record(std::u16string_view record);

// Where a shape lies, in canvas units, as its factory takes it: a circle's
// centre (x1, y1) and radius; a line's two ends; a box's two corners.
struct ShapeGeometry {
    ShapeKind kind;
    float x1;
    float y1;
    float x2;
    float y2;
    float radius = 0;

    // The same shape dx and dy further on, its size kept.
    ShapeGeometry moved(double dx, double dy) const;

    bool operator==(const ShapeGeometry&) const = default;
};

// The shape that a drag from one canvas point to another makes with a
// tool: a circle about the first point through the second, the others
// between the two.
ShapeGeometry dragged_geometry(ShapeKind kind, float from_x, float from_y, float to_x, float to_y);

} // namespace vellum::editor
