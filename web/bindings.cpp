// The JavaScript names of the picture and its shapes. Every member goes
// through guarded(), the one place where the core's errors and the hosts'
// exceptions become JavaScript failures; src/vellum.js throws them.

#include <memory>
#include <string>

#include <emscripten/bind.h>

#include "vellum/document/picture.h"
#include "vellum/tokens/error_codes.h"
#include "vellum/tokens/error_log.h"
#include "vellum/web/argument_values.h"
#include "vellum/web/boundary.h"
#include "vellum/web/js_canvas.h"
#include "vellum/web/js_selection.h"

// Every shape reaches JavaScript through a shared pointer, so embind never
// deletes one itself; the destructor it registers for the shape class goes
// through the public one of Selectable, as vl_Shape's own is protected.
template <>
void emscripten::internal::raw_destructor<vellum::vl_Shape>(vellum::vl_Shape* shape)
{
    delete static_cast<vellum::Selectable*>(shape);
}

namespace vellum::web {

namespace {

using emscripten::base;
using emscripten::class_;
using emscripten::val;

// Every shape goes to JavaScript as a pointer to vl_Shape, which embind
// gives the class of the shape's own kind: one pointer type for all, so
// that a shape handed back is a share of the same shape, never a wrapper.
std::shared_ptr<vl_Shape> shape_handle(std::shared_ptr<vl_Shape> shape) { return shape; }

// null is no canvas; any object is reached by name.
std::shared_ptr<Canvas> canvas_from(const val& value)
{
    const val& object = object_argument(value);
    if (object.isNull()) {
        return nullptr;
    }
    return std::make_shared<JsCanvas>(object);
}

val object_of(const std::shared_ptr<Canvas>& canvas)
{
    const auto* js = dynamic_cast<const JsCanvas*>(canvas.get());
    return js != nullptr ? js->object() : val::null();
}

// A shape handed over is that shape and null is nothing; any other object
// is the host's own selection, which must have a Selected to write. What
// is refused is refused before the picture stores anything.
std::shared_ptr<Selectable> selection_from(const val& value)
{
    const val& object = object_argument(value);
    if (object.isNull()) {
        return nullptr;
    }
    static const val shape_class = val::module_property("Shape");
    if (object.instanceof (shape_class)) {
        return object.as<std::shared_ptr<vl_Shape>>();
    }
    if (!val("Selected").in(object)) {
        throw errors::member_not_supported_error();
    }
    return std::make_shared<JsSelection>(object);
}

val object_of(const std::shared_ptr<Selectable>& selection)
{
    if (auto shape = std::dynamic_pointer_cast<vl_Shape>(selection)) {
        return val(std::move(shape));
    }
    const auto* js = dynamic_cast<const JsSelection*>(selection.get());
    return js != nullptr ? js->object() : val::null();
}

// What the calling thread's log holds, taken out of it.
std::u16string taken_error_log()
{
    try {
        RaiseErrors(u"");
    } catch (const Error& error) {
        return error.description();
    }
    return {};
}

// How many holders share a shape of the picture's list: the list, the
// selection, each live JavaScript handle and anything the core still holds;
// 0 for a shape not in the list. For leak checks: a handle that embind
// converts to another pointer type counts through the handle it came from,
// so only the list's own pointer sees every holder.
long reference_count(const vl_Picture& picture, const vl_Shape& shape)
{
    for (const auto& held : picture.shapes()) {
        if (held.get() == &shape) {
            return held.use_count();
        }
    }
    return 0;
}

// A field read as it is stored, and written from a script's value coerced
// by coerce, which refuses a value that does not convert.
template <class Field>
struct FieldOf;
template <class Object, class Value>
struct FieldOf<Value Object::*> {
    using object = Object;
};

template <auto field>
auto field_value(const typename FieldOf<decltype(field)>::object& object)
{
    return object.*field;
}

template <auto field, auto coerce>
void put_field(typename FieldOf<decltype(field)>::object& object, val value)
{
    guarded([&] { object.*field = coerce(value); });
}

// The four singles of a box or a line's corners, coerced in parameter
// order so that the first refused is the one reported, as Invoke reports it.
struct Corners {
    float X1;
    float Y1;
    float X2;
    float Y2;
};

Corners corners_of(const val& X1, const val& Y1, const val& X2, const val& Y2)
{
    Corners corners{};
    corners.X1 = single_argument(X1);
    corners.Y1 = single_argument(Y1);
    corners.X2 = single_argument(X2);
    corners.Y2 = single_argument(Y2);
    return corners;
}

// A picture's member that makes a shape of four corners, as JavaScript calls it.
template <auto make>
std::shared_ptr<vl_Shape> new_from_corners(vl_Picture& picture, val X1, val Y1, val X2, val Y2)
{
    return guarded([&] {
        const Corners c = corners_of(X1, Y1, X2, Y2);
        return shape_handle((picture.*make)(c.X1, c.Y1, c.X2, c.Y2));
    });
}

} // namespace

EMSCRIPTEN_BINDINGS(vellum)
{
    class_<vl_Shape>("Shape")
        .smart_ptr<std::shared_ptr<vl_Shape>>("ShapePointer")
        .property(
            "Canvas", +[](const vl_Shape& shape) { return object_of(shape.Canvas); },
            +[](vl_Shape& shape, val canvas) { guarded([&] { shape.Canvas = canvas_from(canvas); }); })
        .property("DrawWidth", &field_value<&vl_Shape::DrawWidth>, &put_field<&vl_Shape::DrawWidth, int16_argument>)
        .property("ForeColor", &field_value<&vl_Shape::ForeColor>, &put_field<&vl_Shape::ForeColor, colour_argument>)
        .property("FillColor", &field_value<&vl_Shape::FillColor>, &put_field<&vl_Shape::FillColor, colour_argument>)
        .property("FillStyle", &field_value<&vl_Shape::FillStyle>, &put_field<&vl_Shape::FillStyle, int32_argument>)
        .property("DrawStyle", &field_value<&vl_Shape::DrawStyle>, &put_field<&vl_Shape::DrawStyle, int32_argument>)
        .property(
            "Selected", +[](const vl_Shape& shape) { return shape.Selected != 0; },
            +[](vl_Shape& shape, val selected) { guarded([&] { shape.set_selected(boolean_argument(selected)); }); })
        .property(
            "Serialization", +[](const vl_Shape& shape) { return guarded([&] { return shape.Serialization(); }); },
            +[](vl_Shape& shape, val text) { guarded([&] { shape.Serialization(text_argument(text)); }); })
        .function(
            "Draw", +[](vl_Shape& shape) { guarded([&] { shape.Draw(); }); })
        .function(
            "IsAt", +[](const vl_Shape& shape, val X, val Y) {
                return guarded([&] {
                    const float x = single_argument(X);
                    return shape.IsAt(x, single_argument(Y));
                });
            });

    class_<vl_Circle, base<vl_Shape>>("Circle")
        .property("X0", &field_value<&vl_Circle::X0>, &put_field<&vl_Circle::X0, single_argument>)
        .property("Y0", &field_value<&vl_Circle::Y0>, &put_field<&vl_Circle::Y0, single_argument>)
        .property("Radius", &field_value<&vl_Circle::Radius>, &put_field<&vl_Circle::Radius, single_argument>);

    class_<vl_Line, base<vl_Shape>>("Line")
        .property("X1", &field_value<&vl_Line::X1>, &put_field<&vl_Line::X1, single_argument>)
        .property("Y1", &field_value<&vl_Line::Y1>, &put_field<&vl_Line::Y1, single_argument>)
        .property("X2", &field_value<&vl_Line::X2>, &put_field<&vl_Line::X2, single_argument>)
        .property("Y2", &field_value<&vl_Line::Y2>, &put_field<&vl_Line::Y2, single_argument>);

    class_<BoxShape, base<vl_Shape>>("BoxShape")
        .function(
            "SetCoordinates", +[](BoxShape& shape, val X1, val Y1, val X2, val Y2) {
                guarded([&] {
                    const Corners c = corners_of(X1, Y1, X2, Y2);
                    shape.SetCoordinates(c.X1, c.Y1, c.X2, c.Y2);
                });
            });

    class_<vl_Rectangle, base<BoxShape>>("Rectangle");
    class_<vl_Ellipse, base<BoxShape>>("Ellipse");

    class_<vl_Picture>("Picture")
        .constructor<>()
        .function(
            "DataLoad",
            +[](vl_Picture& picture, val file_name, val file_title) {
                guarded([&] {
                    const std::u16string name = text_argument(file_name);
                    picture.DataLoad(name, text_argument(file_title));
                });
            })
        .function(
            "DataSave",
            +[](vl_Picture& picture, val file_name, val file_title) {
                guarded([&] {
                    const std::u16string name = text_argument(file_name);
                    picture.DataSave(name, text_argument(file_title));
                });
            })
        .property(
            "FileName", +[](const vl_Picture& picture) { return picture.FileName(); })
        .property(
            "FileTitle", +[](const vl_Picture& picture) { return picture.FileTitle(); })
        .function(
            "Initialize",
            +[](vl_Picture& picture, val canvas) { guarded([&] { picture.Initialize(canvas_from(canvas)); }); })
        .function("IsDirty", &vl_Picture::IsDirty)
        .function("SetDirty", &vl_Picture::SetDirty)
        .function(
            "NewCircle",
            +[](vl_Picture& picture, val Cx, val Cy, val Radius) {
                return guarded([&] {
                    const float x = single_argument(Cx);
                    const float y = single_argument(Cy);
                    return shape_handle(picture.NewCircle(x, y, single_argument(Radius)));
                });
            })
        .function("NewEllipse", &new_from_corners<&vl_Picture::NewEllipse>)
        .function("NewRectangle", &new_from_corners<&vl_Picture::NewRectangle>)
        .function("NewLine", &new_from_corners<&vl_Picture::NewLine>)
        .function(
            "ObjectAt",
            +[](const vl_Picture& picture, val X, val Y) {
                return guarded([&] {
                    const float x = single_argument(X);
                    return picture.ObjectAt(x, single_argument(Y));
                });
            })
        .property(
            "SelectedObject", +[](const vl_Picture& picture) { return object_of(picture.SelectedObject()); },
            +[](vl_Picture& picture, val obj) { guarded([&] { picture.SelectedObject(selection_from(obj)); }); })
        .function(
            "SelectedObjectToTop", +[](vl_Picture& picture) { guarded([&] { picture.SelectedObjectToTop(); }); })
        .function(
            "SelectedObjectToBottom", +[](vl_Picture& picture) { guarded([&] { picture.SelectedObjectToBottom(); }); })
        .function(
            "RemoveSelectedObject", +[](vl_Picture& picture) { guarded([&] { picture.RemoveSelectedObject(); }); })
        .function(
            "Redraw", +[](vl_Picture& picture) { guarded([&] { picture.Redraw(); }); })
        // The shape list as the object model's: Item counts from 1 at the
        // bottom; src/bound_core.js iterates over it.
        .property(
            "Count", +[](const vl_Picture& picture) { return guarded([&] { return picture.Count(); }); })
        .function(
            "Item", +[](const vl_Picture& picture,
                         val Index) { return guarded([&] { return picture.Item(int32_argument(Index)); }); })
        .function(
            "IndexOf",
            +[](const vl_Picture& picture, val shape) {
                return guarded([&] {
                    const val& object = object_argument(shape);
                    static const val shape_class = val::module_property("Shape");
                    return object.instanceof
                        (shape_class) ? picture.IndexOf(object.as<std::shared_ptr<vl_Shape>>().get()) : 0;
                });
            })
        .function("referenceCount", &reference_count);

    emscripten::function(
        "ErrorLog", +[] { return ErrorLog(); });
    emscripten::function("takeErrorLog", &taken_error_log);
}

} // namespace vellum::web
