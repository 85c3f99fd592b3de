#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vellum/com/com_ptr.h"
#include "vellum/editor/shape_geometry.h"
#include "vellum/editor/shape_style.h"
#include "vellum/server/interfaces.h"
#include "vellum/server/named_dispatch.h"

namespace vellum::editor {

// One shape of the picture as the editor reaches it: its geometry through
// its kind's dual interface, its shared attributes and its record by name
// through IDispatch. Copies share the shape. The geometry and style read
// are kept until a change through this object, the only way the editor
// changes a shape, so that a repaint that culls reads them once. A failed
// call throws the automation error as a vellum::Error.
class ShapeHandle {
public:
    // Shares shape, which must be one of the server's four kinds (else the
    // invalid-argument error).
    explicit ShapeHandle(com::ComPtr<IDispatch> shape);

    IDispatch* dispatch() const noexcept { return shape_.object(); }
    // The object's identity (its IUnknown), to tell it from others.
    IUnknown* identity() const noexcept { return identity_.get(); }
    ShapeKind kind() const noexcept { return kind_; }

    // Serialization: the whole record.
    std::u16string record();
    // Serialization put with the record's property list: every attribute
    // back to the record's values, Selected false.
    void restore(std::u16string_view record);

    // A box's from its corners (_vl_BoxCorners).
    ShapeGeometry geometry();
    // Puts the coordinate attributes, or SetCoordinates for a box.
    void set_geometry(const ShapeGeometry& geometry);

    // The shape's own Draw, on the picture's canvas.
    void draw();

    ShapeStyle style();
    void set_style(StyleProperty property, int32_t value);
    // Every attribute of the style, pen first.
    void set_style(const ShapeStyle& style);

private:
    ShapeGeometry geometry_read();

    server::NamedDispatch shape_;
    com::ComPtr<IUnknown> identity_;
    ShapeKind kind_;
    com::ComPtr<_vl_Circle> circle_;
    com::ComPtr<_vl_Line> line_;
    com::ComPtr<_vl_Ellipse> ellipse_;
    com::ComPtr<_vl_Rectangle> rectangle_;
    // A box's, null for the others.
    com::ComPtr<_vl_BoxCorners> corners_;
    std::optional<ShapeGeometry> geometry_;
    std::optional<ShapeStyle> style_;
};

// Throws a failed call's automation error as a vellum::Error; nothing for success.
void check(HRESULT result);

} // namespace vellum::editor
