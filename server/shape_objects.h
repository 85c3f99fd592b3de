#pragma once

// The four shape objects: each wraps one core shape (held shared with the
// picture) behind its kind's dual interface. They share ShapeObject for the
// members every shape has; while an object lives, its core shape notes it
// (shape_object_map.h).

#include <memory>
#include <type_traits>

#include "vellum/com/bstr.h"
#include "vellum/server/bstr_text.h"
#include "vellum/server/dispatchable.h"
#include "vellum/server/error_result.h"
#include "vellum/server/host_canvas.h"
#include "vellum/server/interfaces.h"
#include "vellum/server/member_invoker.h"
#include "vellum/server/member_tables.h"
#include "vellum/server/shape_core.h"
#include "vellum/server/shape_object_map.h"
#include "vellum/shapes/circle.h"
#include "vellum/shapes/ellipse.h"
#include "vellum/shapes/line.h"
#include "vellum/shapes/rectangle.h"
#include "vellum/shapes/shape_blocks.h"

namespace vellum::server {

// The value type of a property's put, as the interface declares it.
template <auto put>
using PropertyValue = typename Signature<decltype(put)>::template Input<0>;

// A plain attribute property: the interface's get_NAME and put_NAME, made
// from the core shape's field NAME by get_field and put_field. A C++
// override needs the slot's own name, which only the preprocessor can
// spell from the field's.
#define VELLUM_FIELD_PROPERTY(name)                                                                                    \
    STDMETHOD(get_##name)(PropertyValue<&DualInterface::put_##name> * value) noexcept override                         \
    {                                                                                                                  \
        return this->template get_field<&CoreShape::name>(value);                                                      \
    }                                                                                                                  \
    STDMETHOD(put_##name)(PropertyValue<&DualInterface::put_##name> value) noexcept override                           \
    {                                                                                                                  \
        return this->template put_field<&CoreShape::name>(value);                                                      \
    }

// Faces: further dual interfaces of the kind (DispatchFace bases).
template <class Derived, class Core, class Interface, const MemberTable& table, class... Faces>
class ShapeObject : public Dispatchable<Derived, Interface, table, IShapeCore, Faces...> {
protected:
    // What VELLUM_FIELD_PROPERTY reads: the field's owner and the slots.
    using CoreShape = Core;
    using DualInterface = Interface;

public:
    // Enters itself as its shape's object.
    explicit ShapeObject(std::shared_ptr<Core> shape) noexcept : shape_(std::move(shape))
    {
        add_shape_object(*shape_, static_cast<Interface*>(this));
    }
    ~ShapeObject() override { remove_shape_object(*shape_); }

    // Made only in blocks (new (blocks) Object(shape)), as the core's
    // shapes are: a listing makes an object for every shape of a picture,
    // and a heap allocation and free each would cost as much as the rest
    // of it. The size is the whole object's, as its delete passes it.
    static void* operator new(std::size_t size, ShapeBlocks& blocks) { return blocks.piece(size); }
    static void operator delete(void* memory, std::size_t size) noexcept
    {
        ShapeBlocks::piece_given_back(memory, size);
    }

    STDMETHOD(get_Canvas)(IDispatch** value) noexcept override
    {
        return to_hresult(table.iid, value, [&] { return host_object_of(shape_->Canvas).detach(); });
    }
    STDMETHOD(putref_Canvas)(IDispatch* value) noexcept override
    {
        return to_hresult(table.iid, [&] { shape_->Canvas = host_canvas(value); });
    }
    VELLUM_FIELD_PROPERTY(DrawWidth)
    VELLUM_FIELD_PROPERTY(ForeColor)
    VELLUM_FIELD_PROPERTY(FillColor)
    VELLUM_FIELD_PROPERTY(FillStyle)
    VELLUM_FIELD_PROPERTY(DrawStyle)
    VELLUM_FIELD_PROPERTY(Selected)

    STDMETHOD(Draw)() noexcept override
    {
        return to_hresult(table.iid, [&] { shape_->Draw(); });
    }
    STDMETHOD(get_Serialization)(BSTR* value) noexcept override
    {
        return to_hresult(table.iid, value, [&] { return com::BStr(shape_->Serialization()).detach(); });
    }
    STDMETHOD(put_Serialization)(BSTR new_serialization) noexcept override
    {
        return to_hresult(table.iid, [&] { shape_->Serialization(text_of(new_serialization)); });
    }
    STDMETHOD(IsAt)(float X, float Y, VARIANT_BOOL* value) noexcept override
    {
        return to_hresult(table.iid, value, [&] { return shape_->IsAt(X, Y) ? VARIANT_TRUE : VARIANT_FALSE; });
    }

    std::shared_ptr<vl_Shape> core_shape() noexcept override { return shape_; }

protected:
    // The get and put of every plain attribute property: field's value as
    // the interface's type, colours as their OLE_COLOR bits.
    template <auto field, class Value>
    HRESULT get_field(Value* value) noexcept
    {
        return to_hresult(table.iid, value, [&] { return static_cast<Value>(shape_.get()->*field); });
    }
    template <auto field, class Value>
    HRESULT put_field(Value value) noexcept
    {
        using Field = std::remove_reference_t<decltype(shape_.get()->*field)>;
        return to_hresult(table.iid, [&] { shape_.get()->*field = static_cast<Field>(value); });
    }

    const std::shared_ptr<Core> shape_;
};

class CircleObject final : public ShapeObject<CircleObject, vl_Circle, _vl_Circle, circle_members> {
public:
    using ShapeObject::ShapeObject;

    VELLUM_FIELD_PROPERTY(X0)
    VELLUM_FIELD_PROPERTY(Y0)
    VELLUM_FIELD_PROPERTY(Radius)
};

class LineObject final : public ShapeObject<LineObject, vl_Line, _vl_Line, line_members> {
public:
    using ShapeObject::ShapeObject;

    VELLUM_FIELD_PROPERTY(X1)
    VELLUM_FIELD_PROPERTY(Y1)
    VELLUM_FIELD_PROPERTY(X2)
    VELLUM_FIELD_PROPERTY(Y2)
};

// Rectangles and ellipses: corners set through SetCoordinates, and read
// and put one at a time through _vl_BoxCorners, whose puts go through
// SetCoordinates with the other three corners as they are (so the corners
// stay in order: a put X1 beyond X2 swaps them).
template <class Derived, class Core, class Interface, const MemberTable& table>
class BoxObject
    : public ShapeObject<Derived, Core, Interface, table, DispatchFace<Derived, _vl_BoxCorners, box_corners_members>> {
public:
    using ShapeObject<Derived, Core, Interface, table,
        DispatchFace<Derived, _vl_BoxCorners, box_corners_members>>::ShapeObject;

    STDMETHOD(SetCoordinates)(float X1, float Y1, float X2, float Y2) noexcept override
    {
        return set_corners(table.iid, X1, Y1, X2, Y2);
    }

    STDMETHOD(get_X1)(float* value) noexcept override { return corner(value, &Core::X1); }
    STDMETHOD(get_Y1)(float* value) noexcept override { return corner(value, &Core::Y1); }
    STDMETHOD(get_X2)(float* value) noexcept override { return corner(value, &Core::X2); }
    STDMETHOD(get_Y2)(float* value) noexcept override { return corner(value, &Core::Y2); }
    STDMETHOD(put_X1)(float value) noexcept override
    {
        const Core& box = *this->shape_;
        return set_corners(box_corners_members.iid, value, box.Y1(), box.X2(), box.Y2());
    }
    STDMETHOD(put_Y1)(float value) noexcept override
    {
        const Core& box = *this->shape_;
        return set_corners(box_corners_members.iid, box.X1(), value, box.X2(), box.Y2());
    }
    STDMETHOD(put_X2)(float value) noexcept override
    {
        const Core& box = *this->shape_;
        return set_corners(box_corners_members.iid, box.X1(), box.Y1(), value, box.Y2());
    }
    STDMETHOD(put_Y2)(float value) noexcept override
    {
        const Core& box = *this->shape_;
        return set_corners(box_corners_members.iid, box.X1(), box.Y1(), box.X2(), value);
    }

private:
    HRESULT corner(float* value, float (BoxShape::*read)() const) noexcept
    {
        return to_hresult(box_corners_members.iid, value, [&] { return ((*this->shape_).*read)(); });
    }
    // SetCoordinates, a member of defining (the kind's own interface, or
    // _vl_BoxCorners for its puts).
    HRESULT set_corners(REFIID defining, float X1, float Y1, float X2, float Y2) noexcept
    {
        return to_hresult(defining, [&] { this->shape_->SetCoordinates(X1, Y1, X2, Y2); });
    }
};

class EllipseObject final : public BoxObject<EllipseObject, vl_Ellipse, _vl_Ellipse, ellipse_members> {
public:
    using BoxObject::BoxObject;
};

class RectangleObject final : public BoxObject<RectangleObject, vl_Rectangle, _vl_Rectangle, rectangle_members> {
public:
    using BoxObject::BoxObject;
};

// The one object of a shape, as its kind's interface: the live one, or a
// new one made in blocks. Throws std::bad_alloc.
com::ComPtr<_vl_Circle> shape_object(ShapeBlocks& blocks, std::shared_ptr<vl_Circle> shape);
com::ComPtr<_vl_Ellipse> shape_object(ShapeBlocks& blocks, std::shared_ptr<vl_Ellipse> shape);
com::ComPtr<_vl_Line> shape_object(ShapeBlocks& blocks, std::shared_ptr<vl_Line> shape);
com::ComPtr<_vl_Rectangle> shape_object(ShapeBlocks& blocks, std::shared_ptr<vl_Rectangle> shape);
// The same for a shape of any kind, as IDispatch; null stays null.
com::ComPtr<IDispatch> shape_dispatch(ShapeBlocks& blocks, const std::shared_ptr<vl_Shape>& shape);

// The core shape of one of our shape objects, or null for any other object.
std::shared_ptr<vl_Shape> core_shape_of(IUnknown* object) noexcept;

} // namespace vellum::server
