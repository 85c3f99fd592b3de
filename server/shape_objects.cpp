/*
 * Gives a core shape one automation object for as long as that object lives. On the way out the
 * shape registry is asked first, and a new object is made only when it has none; the object's
 * constructor enters it there, so the next request finds it. On the way in, core_shape_of gets the
 * shape back through IShapeCore.
 */
#include "server/shape_objects.h"

namespace vellum::server {

namespace {

template <class Object, class Interface, class Core>
com::ComPtr<Interface> object_of(std::shared_ptr<Core> shape)
{
    // Reusing the live object keeps COM identity: two requests for one shape give the client the
    // same object.
    if (IDispatch* live = live_shape_object(shape.get())) {
        return com::ComPtr<IDispatch>(live).template query<Interface>();
    }
    return com::ComPtr<Interface>(com::make<Object>(std::move(shape)).get());
}

template <class Core>
com::ComPtr<IDispatch> dispatch_if(const std::shared_ptr<vl_Shape>& shape)
{
    // Null when the shape is not a Core; otherwise the cast pointer's type picks the shape_object
    // overload.
    auto kind = std::dynamic_pointer_cast<Core>(shape);
    return kind ? com::ComPtr<IDispatch>(shape_object(std::move(kind)).get()) : nullptr;
}

} // namespace

com::ComPtr<_vl_Circle> shape_object(std::shared_ptr<vl_Circle> shape)
{
    return object_of<CircleObject, _vl_Circle>(std::move(shape));
}

com::ComPtr<_vl_Ellipse> shape_object(std::shared_ptr<vl_Ellipse> shape)
{
    return object_of<EllipseObject, _vl_Ellipse>(std::move(shape));
}

com::ComPtr<_vl_Line> shape_object(std::shared_ptr<vl_Line> shape)
{
    return object_of<LineObject, _vl_Line>(std::move(shape));
}

com::ComPtr<_vl_Rectangle> shape_object(std::shared_ptr<vl_Rectangle> shape)
{
    return object_of<RectangleObject, _vl_Rectangle>(std::move(shape));
}

com::ComPtr<IDispatch> shape_dispatch(const std::shared_ptr<vl_Shape>& shape)
{
    if (!shape) {
        return nullptr;
    }
    // The registry needs no kind, so the casts below run only for a shape that has no object yet.
    if (IDispatch* live = live_shape_object(shape.get())) {
        return com::ComPtr<IDispatch>(live);
    }
    // The kinds are tried until one matches. A new kind of shape has to be added to this chain, or
    // it comes out as null.
    com::ComPtr<IDispatch> object = dispatch_if<vl_Circle>(shape);
    object = object ? object : dispatch_if<vl_Ellipse>(shape);
    object = object ? object : dispatch_if<vl_Line>(shape);
    return object ? object : dispatch_if<vl_Rectangle>(shape);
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
