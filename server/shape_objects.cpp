#include "vellum/server/shape_objects.h"

#include <typeinfo>

namespace vellum::server {

namespace {

// The new object's one reference, handed over as Interface: a listing of
// the shapes makes an object for each, and every count step is an atomic one.
template <class Object, class Interface, class Core>
com::ComPtr<Interface> new_object(ShapeBlocks& blocks, std::shared_ptr<Core> shape)
{
    com::ComPtr<Interface> object;
    object.attach(new (blocks) Object(std::move(shape)));
    return object;
}

template <class Object, class Interface, class Core>
com::ComPtr<Interface> object_of(ShapeBlocks& blocks, std::shared_ptr<Core> shape)
{
    if (IDispatch* live = live_shape_object(shape.get())) {
        return com::ComPtr<IDispatch>(live).template query<Interface>();
    }
    return new_object<Object, Interface>(blocks, std::move(shape));
}

// The same reference, as IDispatch.
template <class Interface>
com::ComPtr<IDispatch> as_dispatch(com::ComPtr<Interface>&& object)
{
    com::ComPtr<IDispatch> dispatch;
    dispatch.attach(object.detach());
    return dispatch;
}

// A new object for shape, which has none, of its own kind: told by its
// hit test but for boxes, whose kind its type tells.
com::ComPtr<IDispatch> new_dispatch(ShapeBlocks& blocks, const std::shared_ptr<vl_Shape>& shape)
{
    switch (shape->hit_test()) {
    case vl_Shape::HitTest::circle:
        return as_dispatch(new_object<CircleObject, _vl_Circle>(blocks, std::static_pointer_cast<vl_Circle>(shape)));
    case vl_Shape::HitTest::line:
        return as_dispatch(new_object<LineObject, _vl_Line>(blocks, std::static_pointer_cast<vl_Line>(shape)));
    case vl_Shape::HitTest::box:
        break;
    }
    const vl_Shape& box = *shape;
    if (typeid(box) == typeid(vl_Ellipse)) {
        return as_dispatch(new_object<EllipseObject, _vl_Ellipse>(blocks, std::static_pointer_cast<vl_Ellipse>(shape)));
    }
    return as_dispatch(
        new_object<RectangleObject, _vl_Rectangle>(blocks, std::static_pointer_cast<vl_Rectangle>(shape)));
}

} // namespace

com::ComPtr<_vl_Circle> shape_object(ShapeBlocks& blocks, std::shared_ptr<vl_Circle> shape)
{
    return object_of<CircleObject, _vl_Circle>(blocks, std::move(shape));
}

com::ComPtr<_vl_Ellipse> shape_object(ShapeBlocks& blocks, std::shared_ptr<vl_Ellipse> shape)
{
    return object_of<EllipseObject, _vl_Ellipse>(blocks, std::move(shape));
}

com::ComPtr<_vl_Line> shape_object(ShapeBlocks& blocks, std::shared_ptr<vl_Line> shape)
{
    return object_of<LineObject, _vl_Line>(blocks, std::move(shape));
}

com::ComPtr<_vl_Rectangle> shape_object(ShapeBlocks& blocks, std::shared_ptr<vl_Rectangle> shape)
{
    return object_of<RectangleObject, _vl_Rectangle>(blocks, std::move(shape));
}

com::ComPtr<IDispatch> shape_dispatch(ShapeBlocks& blocks, const std::shared_ptr<vl_Shape>& shape)
{
    if (!shape) {
        return nullptr;
    }
    if (IDispatch* live = live_shape_object(shape.get())) {
        return com::ComPtr<IDispatch>(live);
    }
    return new_dispatch(blocks, shape);
}

std::shared_ptr<vl_Shape> core_shape_of(IUnknown* object) noexcept
{
    if (object == nullptr) {
        return nullptr;
    }
    // Asks the object itself, as a pointer cast could not tell a foreign implementation from ours.
    const auto shape = com::ComPtr<IUnknown>(object).query<IShapeCore>();
    return shape ? shape->core_shape() : nullptr;
}

} // namespace vellum::server
