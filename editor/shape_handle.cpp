/*
 * Wraps a shape's COM object so that the editor can read, change and draw it without caring which
 * kind it is. The first call that needs the object asks for its interfaces and keeps them in
 * Faces; later calls choose among them by kind. Geometry goes through typed interfaces, style and
 * record through properties by name. Geometry and style are remembered after a read, and each
 * write through the handle first forgets what it may change. Failures come out as exceptions
 * through check.
 */
#include "vellum/editor/shape_handle.h"

#include <optional>

#include "vellum/server/bstr_text.h"
#include "vellum/server/named_dispatch.h"
#include "vellum/tokens/error_codes.h"

namespace vellum::editor {

namespace {

// style reads exactly the properties listed here and set_style looks its names up here, so a new
// property needs an entry to be read or written.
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

// Taken by value because the conversion happens in place; it lets a property answer with another
// numeric type, such as a 16-bit one.
int32_t integer_of(com::Variant value)
{
    check(value.change_type(VT_I4));
    return value.value().lVal;
}

} // namespace

// Only failure codes throw; other successes, such as S_FALSE, pass as S_OK does.
void check(HRESULT result)
{
    if (FAILED(result))
        server::throw_failure(result);
}

// What has been learnt of the object: its interfaces, of which only those of its own kind are set,
// and the last geometry and style read.
struct ShapeHandle::Faces {
    explicit Faces(const com::ComPtr<IDispatch>& shape);

    server::NamedDispatch named;
    com::ComPtr<IUnknown> identity;
    ShapeKind kind;
    com::ComPtr<_vl_Circle> circle;
    com::ComPtr<_vl_Line> line;
    com::ComPtr<_vl_Ellipse> ellipse;
    com::ComPtr<_vl_Rectangle> rectangle;
    // A box's, null for the others.
    com::ComPtr<_vl_BoxCorners> corners;
    // Empty until first read and again after a write, which makes the next read ask the object.
    std::optional<ShapeGeometry> geometry;
    std::optional<ShapeStyle> style;
};

// A throw for an unknown object leaves the handle without Faces, so each later call asks again and
// throws again.
ShapeHandle::Faces::Faces(const com::ComPtr<IDispatch>& shape) : named(shape), identity(shape.query<IUnknown>())
{
    // Asked in turn, and only until the kind is found.
    if ((circle = shape.query<_vl_Circle>()))
        kind = ShapeKind::circle;
    else if ((line = shape.query<_vl_Line>()))
        kind = ShapeKind::line;
    else if ((ellipse = shape.query<_vl_Ellipse>()))
        kind = ShapeKind::ellipse;
    else if ((rectangle = shape.query<_vl_Rectangle>()))
        kind = ShapeKind::rectangle;
    else
        throw errors::invalid_argument_error();
    // geometry_read reads both box kinds through this one interface; writing goes through each
    // kind's own SetCoordinates.
    if (kind == ShapeKind::ellipse || kind == ShapeKind::rectangle)
        corners = shape.query<_vl_BoxCorners>();
}

ShapeHandle::ShapeHandle(com::ComPtr<IDispatch> shape) noexcept : shape_(std::move(shape)) {}

// Both handles refer to the same object, but the copy gets its own Faces, so each remembers and
// forgets its readings separately.
ShapeHandle::ShapeHandle(const ShapeHandle& other)
    : shape_(other.shape_)
    , faces_(other.faces_ ? std::make_unique<Faces>(*other.faces_) : nullptr)
{
}

ShapeHandle& ShapeHandle::operator=(const ShapeHandle& other)
{
    // The copy is made in full before anything is replaced, so a throw leaves this handle
    // unchanged. The temporary then picks the move assignment, not this one again.
    if (this != &other)
        *this = ShapeHandle(other);
    return *this;
}

ShapeHandle::ShapeHandle(ShapeHandle&&) noexcept = default;

ShapeHandle& ShapeHandle::operator=(ShapeHandle&&) noexcept = default;

// Defined here, where Faces is complete, because its owning pointer cannot destroy an incomplete
// type.
ShapeHandle::~ShapeHandle() = default;

// The constructor only stores the pointer and cannot fail; an unsuitable object shows itself here,
// at first use.
ShapeHandle::Faces& ShapeHandle::faces()
{
    if (!faces_)
        faces_ = std::make_unique<Faces>(shape_);
    return *faces_;
}

// COM gives the same IUnknown pointer for the same object each time, so two handles can be
// compared by it. The pointer is lent: the handle keeps the reference.
IUnknown* ShapeHandle::identity() { return faces().identity.get(); }

ShapeKind ShapeHandle::kind() { return faces().kind; }

std::u16string ShapeHandle::record()
{
    com::Variant record = faces().named.get(u"Serialization");
    check(record.change_type(VT_BSTR));
    // Copied out, since the BSTR belongs to the local variant.
    return std::u16string(server::text_of(record.value().bstrVal));
}

void ShapeHandle::restore(std::u16string_view record)
{
    // The record is kind "(" property list ")"; the put takes the list alone.
    const size_t open = record.find(u'(');
    // The last bracket closes the list, so brackets within it survive: "Line(a(b)c)" yields
    // "a(b)c". The text before the first bracket is not compared with the shape's kind.
    const size_t close = record.rfind(u')');
    if (open == std::u16string_view::npos || close == std::u16string_view::npos || close < open)
        throw errors::invalid_argument_error();
    Faces& faces = this->faces();
    // Both are forgotten before the put, as a record can change either, and a put that fails must
    // not leave old values trusted.
    faces.geometry.reset();
    faces.style.reset();
    faces.named.put(u"Serialization", com::Variant(record.substr(open + 1, close - open - 1)));
}

ShapeGeometry ShapeHandle::geometry()
{
    Faces& faces = this->faces();
    if (!faces.geometry)
        faces.geometry = geometry_read(faces);
    return *faces.geometry;
}

ShapeGeometry ShapeHandle::geometry_read(Faces& faces)
{
    const ShapeKind kind = faces.kind;
    switch (kind) {
    case ShapeKind::circle: {
        ShapeGeometry geometry{kind, 0, 0, 0, 0};
        check(faces.circle->get_X0(&geometry.x1));
        check(faces.circle->get_Y0(&geometry.y1));
        check(faces.circle->get_Radius(&geometry.radius));
        // A circle has no second point; the centre stands in, so that equal circles read from
        // objects compare equal.
        geometry.x2 = geometry.x1;
        geometry.y2 = geometry.y1;
        return geometry;
    }
    case ShapeKind::line:
        return two_points(kind, *faces.line.get());
    case ShapeKind::ellipse:
    case ShapeKind::rectangle:
        return two_points(kind, *faces.corners.get());
    }
    throw errors::invalid_argument_error();
}

void ShapeHandle::set_geometry(const ShapeGeometry& geometry)
{
    // Read back when next asked, as the shape keeps it (a box's corners in order).
    Faces& faces = this->faces();
    faces.geometry.reset();
    switch (faces.kind) {
    case ShapeKind::circle:
        // The puts are separate, so a failure can leave the earlier ones in force; with the
        // remembered geometry already gone, the next read shows what the object really holds.
        check(faces.circle->put_X0(geometry.x1));
        check(faces.circle->put_Y0(geometry.y1));
        check(faces.circle->put_Radius(geometry.radius));
        return;
    case ShapeKind::line:
        check(faces.line->put_X1(geometry.x1));
        check(faces.line->put_Y1(geometry.y1));
        check(faces.line->put_X2(geometry.x2));
        check(faces.line->put_Y2(geometry.y2));
        return;
    case ShapeKind::ellipse:
        check(faces.ellipse->SetCoordinates(geometry.x1, geometry.y1, geometry.x2, geometry.y2));
        return;
    case ShapeKind::rectangle:
        check(faces.rectangle->SetCoordinates(geometry.x1, geometry.y1, geometry.x2, geometry.y2));
        return;
    }
}

void ShapeHandle::draw()
{
    Faces& faces = this->faces();
    switch (faces.kind) {
    case ShapeKind::circle:
        check(faces.circle->Draw());
        return;
    case ShapeKind::line:
        check(faces.line->Draw());
        return;
    case ShapeKind::ellipse:
        check(faces.ellipse->Draw());
        return;
    case ShapeKind::rectangle:
        check(faces.rectangle->Draw());
        return;
    }
}

ShapeStyle ShapeHandle::style()
{
    Faces& faces = this->faces();
    if (faces.style)
        return *faces.style;
    // Filled in a local and stored only when all properties have been read, so a failure midway
    // leaves nothing half-read behind.
    ShapeStyle style;
    for (const auto& entry : style_names) {
        style = with_property(style, entry.property, integer_of(faces.named.get(entry.name)));
    }
    faces.style = style;
    return style;
}

void ShapeHandle::set_style(StyleProperty property, int32_t value)
{
    Faces& faces = this->faces();
    faces.style.reset();
    // The pen width goes as a 16-bit integer, the type that a canvas's DrawWidth takes; the other
    // properties go as 32-bit ones.
    if (property == StyleProperty::draw_width)
        faces.named.put(name_of(property), com::Variant(static_cast<int16_t>(value)));
    else
        faces.named.put(name_of(property), com::Variant(value));
}

// Five separate writes: if one throws, those before it stay in force and the rest are not made.
void ShapeHandle::set_style(const ShapeStyle& style)
{
    set_style(StyleProperty::fore_colour, style.fore_colour);
    set_style(StyleProperty::fill_colour, style.fill_colour);
    set_style(StyleProperty::fill_style, style.fill_style);
    set_style(StyleProperty::draw_style, style.draw_style);
    set_style(StyleProperty::draw_width, style.draw_width);
}

} // namespace vellum::editor
