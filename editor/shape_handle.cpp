#include "vellum/editor/shape_handle.h"

#include "vellum/server/bstr_text.h"
#include "vellum/tokens/error_codes.h"

namespace vellum::editor {

namespace {

constexpr struct {
    StyleProperty property;
    std::u16string_view name;
} style_names[] = {
    {StyleProperty::fore_colour, u"ForeColor"},
    {StyleProperty::fill_colour, u"FillColor"},
    {StyleProperty::fill_style, u"FillStyle"},
    {StyleProperty::draw_style, u"DrawStyle"},
    {StyleProperty::draw_width, u"DrawWidth"},
};

std::u16string_view name_of(StyleProperty property)
{
    for (const auto& entry : style_names) {
        if (entry.property == property)
            return entry.name;
    }
    throw errors::invalid_argument_error();
}

// A line's ends or a box's corners: interfaces with the four properties.
template <class Points>
ShapeGeometry two_points(ShapeKind kind, Points& points)
{
    ShapeGeometry geometry{kind, 0, 0, 0, 0};
    check(points.get_X1(&geometry.x1));
    check(points.get_Y1(&geometry.y1));
    check(points.get_X2(&geometry.x2));
    check(points.get_Y2(&geometry.y2));
    return geometry;
}

int32_t integer_of(com::Variant value)
{
    check(value.change_type(VT_I4));
    return value.value().lVal;
}

} // namespace

void check(HRESULT result)
{
    if (FAILED(result))
        server::throw_failure(result);
}

ShapeHandle::ShapeHandle(com::ComPtr<IDispatch> shape) : shape_(shape), identity_(shape.query<IUnknown>())
{
    // Asked in turn, and only until the kind is found: an Open makes one
    // of these for every shape of the file.
    if ((circle_ = shape.query<_vl_Circle>()))
        kind_ = ShapeKind::circle;
    else if ((line_ = shape.query<_vl_Line>()))
        kind_ = ShapeKind::line;
    else if ((ellipse_ = shape.query<_vl_Ellipse>()))
        kind_ = ShapeKind::ellipse;
    else if ((rectangle_ = shape.query<_vl_Rectangle>()))
        kind_ = ShapeKind::rectangle;
    else
        throw errors::invalid_argument_error();
    if (kind_ == ShapeKind::ellipse || kind_ == ShapeKind::rectangle)
        corners_ = shape.query<_vl_BoxCorners>();
}

std::u16string ShapeHandle::record()
{
    com::Variant record = shape_.get(u"Serialization");
    check(record.change_type(VT_BSTR));
    return std::u16string(server::text_of(record.value().bstrVal));
}

void ShapeHandle::restore(std::u16string_view record)
{
    // The record is kind "(" property list ")"; the put takes the list alone.
    const size_t open = record.find(u'(');
    const size_t close = record.rfind(u')');
    if (open == std::u16string_view::npos || close == std::u16string_view::npos || close < open)
        throw errors::invalid_argument_error();
    geometry_.reset();
    style_.reset();
    shape_.put(u"Serialization", com::Variant(record.substr(open + 1, close - open - 1)));
}

ShapeGeometry ShapeHandle::geometry()
{
    if (!geometry_)
        geometry_ = geometry_read();
    return *geometry_;
}

ShapeGeometry ShapeHandle::geometry_read()
{
    switch (kind_) {
    case ShapeKind::circle: {
        ShapeGeometry geometry{kind_, 0, 0, 0, 0};
        check(circle_->get_X0(&geometry.x1));
        check(circle_->get_Y0(&geometry.y1));
        check(circle_->get_Radius(&geometry.radius));
        geometry.x2 = geometry.x1;
        geometry.y2 = geometry.y1;
        return geometry;
    }
    case ShapeKind::line:
        return two_points(kind_, *line_.get());
    case ShapeKind::ellipse:
    case ShapeKind::rectangle:
        return two_points(kind_, *corners_.get());
    }
    throw errors::invalid_argument_error();
}

void ShapeHandle::set_geometry(const ShapeGeometry& geometry)
{
    // Read back when next asked, as the shape keeps it (a box's corners in order).
    geometry_.reset();
    switch (kind_) {
    case ShapeKind::circle:
        check(circle_->put_X0(geometry.x1));
        check(circle_->put_Y0(geometry.y1));
        check(circle_->put_Radius(geometry.radius));
        return;
    case ShapeKind::line:
        check(line_->put_X1(geometry.x1));
        check(line_->put_Y1(geometry.y1));
        check(line_->put_X2(geometry.x2));
        check(line_->put_Y2(geometry.y2));
        return;
    case ShapeKind::ellipse:
        check(ellipse_->SetCoordinates(geometry.x1, geometry.y1, geometry.x2, geometry.y2));
        return;
    case ShapeKind::rectangle:
        check(rectangle_->SetCoordinates(geometry.x1, geometry.y1, geometry.x2, geometry.y2));
        return;
    }
}

void ShapeHandle::draw()
{
    switch (kind_) {
    case ShapeKind::circle:
        check(circle_->Draw());
        return;
    case ShapeKind::line:
        check(line_->Draw());
        return;
    case ShapeKind::ellipse:
        check(ellipse_->Draw());
        return;
    case ShapeKind::rectangle:
        check(rectangle_->Draw());
        return;
    }
}

ShapeStyle ShapeHandle::style()
{
    if (style_)
        return *style_;
    ShapeStyle style;
    for (const auto& entry : style_names) {
        style = with_property(style, entry.property, integer_of(shape_.get(entry.name)));
    }
    style_ = style;
    return style;
}

void ShapeHandle::set_style(StyleProperty property, int32_t value)
{
    style_.reset();
    if (property == StyleProperty::draw_width)
        shape_.put(name_of(property), com::Variant(static_cast<int16_t>(value)));
    else
        shape_.put(name_of(property), com::Variant(value));
}

void ShapeHandle::set_style(const ShapeStyle& style)
{
    set_style(StyleProperty::fore_colour, style.fore_colour);
    set_style(StyleProperty::fill_colour, style.fill_colour);
    set_style(StyleProperty::fill_style, style.fill_style);
    set_style(StyleProperty::draw_style, style.draw_style);
    set_style(StyleProperty::draw_width, style.draw_width);
}

} // namespace vellum::editor
