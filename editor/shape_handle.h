#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "vellum/com/com_ptr.h"
#include "vellum/editor/shape_geometry.h"
#include "vellum/editor/shape_style.h"
#include "vellum/server/interfaces.h"

namespace vellum::editor {

// One shape of the picture as the editor reaches it: its geometry through
// its kind's dual interface, its shared attributes and its record by name
// through IDispatch. Copies share the shape. Its kind's interfaces are
// asked for (QueryInterface) when first needed, since an Open makes one of
// these for every shape of the file before the editor needs any; a shape
// that is not one of the server's four kinds fails there with the
// invalid-argument error. The geometry and style read are kept until a
// change through this object, the only way the editor changes a shape, so
// that a repaint that culls reads them once. A failed call throws the
// automation error as a vellum::Error.
class ShapeHandle {
public:
    // Holds its own reference to shape, which must not be null.
    explicit ShapeHandle(com::ComPtr<IDispatch> shape) noexcept;
    ShapeHandle(const ShapeHandle& other);
    ShapeHandle& operator=(const ShapeHandle& other);
    ShapeHandle(ShapeHandle&&) noexcept;
    ShapeHandle& operator=(ShapeHandle&&) noexcept;
    ~ShapeHandle();

    // The object as given; no reference is added.
    IDispatch* dispatch() const noexcept { return shape_.get(); }
    // The object's identity (its IUnknown, borrowed), to tell it from others.
    IUnknown* identity();
    ShapeKind kind();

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
    struct Faces;

    // The interfaces, found at the first call that needs them.
    Faces& faces();
    ShapeGeometry geometry_read(Faces& faces);

    com::ComPtr<IDispatch> shape_;
    // Null until first needed; kept apart so that a handle never used stays two pointers.
    std::unique_ptr<Faces> faces_;
};

// Throws a failed call's automation error as a vellum::Error; nothing for success.
void check(HRESULT result);

} // namespace vellum::editor
