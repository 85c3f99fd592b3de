#pragma once

// The four shape objects: each wraps one core shape (held shared with the
// picture) behind its kind's dual interface. They share ShapeObject for the
// members every shape has; while an object lives, the shape registry maps
// its core shape to it.

#include <memory>

#include "platform/bstr.h"
#include "server/bstr_text.h"
#include "server/host_canvas.h"
#include "server/dispatchable.h"
#include "server/error_result.h"
#include "server/interfaces.h"
#include "server/member_tables.h"
#include "server/shape_core.h"
#include "server/shape_registry.h"
#include "shapes/circle.h"
#include "shapes/ellipse.h"
#include "shapes/line.h"
#include "shapes/rectangle.h"

namespace vellum::server {

template <class Derived, class Core, class Interface, const MemberTable& table>
class ShapeObject : public Dispatchable<Derived, Interface, table, IShapeCore> {
public:
    // Enters itself in the shape registry; throws std::bad_alloc.
    explicit ShapeObject(std::shared_ptr<Core> shape) : shape_(std::move(shape))
    {
        add_shape_object(shape_.get(), static_cast<Interface*>(this));
    }
    ~ShapeObject() override { remove_shape_object(shape_.get()); }

    STDMETHOD(get_Canvas)(IDispatch** value) noexcept override
    {
        return to_hresult(value, [&] { return host_object_of(shape_->Canvas).detach(); });
    }
    STDMETHOD(putref_Canvas)(IDispatch* value) noexcept override
    {
        return to_hresult([&] { shape_->Canvas = host_canvas(value); });
    }
    STDMETHOD(get_DrawWidth)(SHORT* value) noexcept override { return read(&vl_Shape::DrawWidth, value); }
    STDMETHOD(put_DrawWidth)(SHORT value) noexcept override { return write(&vl_Shape::DrawWidth, value); }
    STDMETHOD(get_ForeColor)(OLE_COLOR* value) noexcept override { return read(&vl_Shape::ForeColor, value); }
    STDMETHOD(put_ForeColor)(OLE_COLOR value) noexcept override { return write(&vl_Shape::ForeColor, value); }
    STDMETHOD(get_FillColor)(OLE_COLOR* value) noexcept override { return read(&vl_Shape::FillColor, value); }
    STDMETHOD(put_FillColor)(OLE_COLOR value) noexcept override { return write(&vl_Shape::FillColor, value); }
    STDMETHOD(get_FillStyle)(LONG* value) noexcept override { return read(&vl_Shape::FillStyle, value); }
    STDMETHOD(put_FillStyle)(LONG value) noexcept override { return write(&vl_Shape::FillStyle, value); }
    STDMETHOD(get_DrawStyle)(LONG* value) noexcept override { return read(&vl_Shape::DrawStyle, value); }
    STDMETHOD(put_DrawStyle)(LONG value) noexcept override { return write(&vl_Shape::DrawStyle, value); }
    STDMETHOD(get_Selected)(VARIANT_BOOL* value) noexcept override { return read(&vl_Shape::Selected, value); }
    STDMETHOD(put_Selected)(VARIANT_BOOL value) noexcept override { return write(&vl_Shape::Selected, value); }

    STDMETHOD(Draw)() noexcept override
    {
        return to_hresult([&] { shape_->Draw(); });
    }
    STDMETHOD(get_Serialization)(BSTR* value) noexcept override
    {
        return to_hresult(value, [&] { return com::BStr(shape_->Serialization()).detach(); });
    }
    STDMETHOD(put_Serialization)(BSTR new_serialization) noexcept override
    {
        return to_hresult([&] { shape_->Serialization(text_of(new_serialization)); });
    }
    STDMETHOD(IsAt)(float X, float Y, VARIANT_BOOL* value) noexcept override
    {
        return to_hresult(value, [&] { return shape_->IsAt(X, Y) ? VARIANT_TRUE : VARIANT_FALSE; });
    }

    std::shared_ptr<vl_Shape> core_shape() noexcept override { return shape_; }

protected:
    // A field's value as the interface's type: colours as OLE_COLOR bits.
    template <class Value, class Field, class Owner>
    HRESULT read(Field Owner::*field, Value* value) noexcept
    {
        return to_hresult(value, [&] { return static_cast<Value>(shape_.get()->*field); });
    }
    template <class Value, class Field, class Owner>
    HRESULT write(Field Owner::*field, Value value) noexcept
    {
        return to_hresult([&] { shape_.get()->*field = static_cast<Field>(value); });
    }

    const std::shared_ptr<Core> shape_;
};

class CircleObject final : public ShapeObject<CircleObject, vl_Circle, _vl_Circle, circle_members> {
public:
    using ShapeObject::ShapeObject;

    STDMETHOD(get_X0)(float* value) noexcept override { return read(&vl_Circle::X0, value); }
    STDMETHOD(put_X0)(float value) noexcept override { return write(&vl_Circle::X0, value); }
    STDMETHOD(get_Y0)(float* value) noexcept override { return read(&vl_Circle::Y0, value); }
    STDMETHOD(put_Y0)(float value) noexcept override { return write(&vl_Circle::Y0, value); }
    STDMETHOD(get_Radius)(float* value) noexcept override { return read(&vl_Circle::Radius, value); }
    STDMETHOD(put_Radius)(float value) noexcept override { return write(&vl_Circle::Radius, value); }
};

class LineObject final : public ShapeObject<LineObject, vl_Line, _vl_Line, line_members> {
public:
    using ShapeObject::ShapeObject;

    STDMETHOD(get_X1)(float* value) noexcept override { return read(&vl_Line::X1, value); }
    STDMETHOD(put_X1)(float value) noexcept override { return write(&vl_Line::X1, value); }
    STDMETHOD(get_Y1)(float* value) noexcept override { return read(&vl_Line::Y1, value); }
    STDMETHOD(put_Y1)(float value) noexcept override { return write(&vl_Line::Y1, value); }
    STDMETHOD(get_X2)(float* value) noexcept override { return read(&vl_Line::X2, value); }
    STDMETHOD(put_X2)(float value) noexcept override { return write(&vl_Line::X2, value); }
    STDMETHOD(get_Y2)(float* value) noexcept override { return read(&vl_Line::Y2, value); }
    STDMETHOD(put_Y2)(float value) noexcept override { return write(&vl_Line::Y2, value); }
};

// Rectangles and ellipses: corners only through SetCoordinates.
template <class Derived, class Core, class Interface, const MemberTable& table>
class BoxObject : public ShapeObject<Derived, Core, Interface, table> {
public:
    using ShapeObject<Derived, Core, Interface, table>::ShapeObject;

    STDMETHOD(SetCoordinates)(float X1, float Y1, float X2, float Y2) noexcept override
    {
        return to_hresult([&] { this->shape_->SetCoordinates(X1, Y1, X2, Y2); });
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
// new one. Throws std::bad_alloc.
com::ComPtr<_vl_Circle> shape_object(std::shared_ptr<vl_Circle> shape);
com::ComPtr<_vl_Ellipse> shape_object(std::shared_ptr<vl_Ellipse> shape);
com::ComPtr<_vl_Line> shape_object(std::shared_ptr<vl_Line> shape);
com::ComPtr<_vl_Rectangle> shape_object(std::shared_ptr<vl_Rectangle> shape);
// The same for a shape of any kind, as IDispatch; null stays null.
com::ComPtr<IDispatch> shape_dispatch(const std::shared_ptr<vl_Shape>& shape);

// The core shape of one of our shape objects, or null for any other object.
std::shared_ptr<vl_Shape> core_shape_of(IUnknown* object) noexcept;

} // namespace vellum::server
