// The JavaScript names of the picture and its shapes. Every member goes
// through guarded(), the one place where the core's errors and the hosts'
// exceptions become JavaScript failures; src/vellum.js throws them.

#include <memory>
#include <string>

#include <emscripten/bind.h>

#include "document/picture.h"
#include "tokens/error_log.h"
#include "web/boundary.h"
#include "web/js_canvas.h"
#include "web/js_selection.h"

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

// null and undefined are no canvas; anything else is reached by name.
std::shared_ptr<Canvas> canvas_from(const val& object)
{
    if (object.isNull() || object.isUndefined()) {
        return nullptr;
    }
    return std::make_shared<JsCanvas>(object);
}

val object_of(const std::shared_ptr<Canvas>& canvas)
{
    const auto* js = dynamic_cast<const JsCanvas*>(canvas.get());
    return js != nullptr ? js->object() : val::null();
}

// A shape handed over is that shape; null and undefined are nothing; any
// other object is the host's own selection.
std::shared_ptr<Selectable> selection_from(const val& object)
{
    if (object.isNull() || object.isUndefined()) {
        return nullptr;
    }
    if (object.instanceof (val::module_property("Shape"))) {
        return object.as<std::shared_ptr<vl_Shape>>();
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

} // namespace

EMSCRIPTEN_BINDINGS(vellum)
{
    class_<vl_Shape>("Shape")
        .smart_ptr<std::shared_ptr<vl_Shape>>("ShapePointer")
        .property(
            "Canvas", +[](const vl_Shape& shape) { return object_of(shape.Canvas); },
            +[](vl_Shape& shape, val canvas) { shape.Canvas = canvas_from(canvas); })
        .property("DrawWidth", &vl_Shape::DrawWidth)
        .property("ForeColor", &vl_Shape::ForeColor)
        .property("FillColor", &vl_Shape::FillColor)
        .property("FillStyle", &vl_Shape::FillStyle)
        .property("DrawStyle", &vl_Shape::DrawStyle)
        .property(
            "Selected", +[](const vl_Shape& shape) { return shape.Selected != 0; },
            +[](vl_Shape& shape, bool selected) { shape.set_selected(selected); })
        .property(
            "Serialization", +[](const vl_Shape& shape) { return guarded([&] { return shape.Serialization(); }); },
            +[](vl_Shape& shape, std::u16string text) { guarded([&] { shape.Serialization(text); }); })
        .function(
            "Draw", +[](vl_Shape& shape) { guarded([&] { shape.Draw(); }); })
        .function(
            "IsAt", +[](const vl_Shape& shape, float X, float Y) { return guarded([&] { return shape.IsAt(X, Y); }); });

    class_<vl_Circle, base<vl_Shape>>("Circle")
        .property("X0", &vl_Circle::X0)
        .property("Y0", &vl_Circle::Y0)
        .property("Radius", &vl_Circle::Radius);

    class_<vl_Line, base<vl_Shape>>("Line")
        .property("X1", &vl_Line::X1)
        .property("Y1", &vl_Line::Y1)
        .property("X2", &vl_Line::X2)
        .property("Y2", &vl_Line::Y2);

    class_<BoxShape, base<vl_Shape>>("BoxShape").function("SetCoordinates", &BoxShape::SetCoordinates);

    class_<vl_Rectangle, base<BoxShape>>("Rectangle");
    class_<vl_Ellipse, base<BoxShape>>("Ellipse");

    class_<vl_Picture>("Picture")
        .constructor<>()
        .function(
            "DataLoad", +[](vl_Picture& picture, std::u16string file_name,
                             std::u16string file_title) { guarded([&] { picture.DataLoad(file_name, file_title); }); })
        .function(
            "DataSave", +[](vl_Picture& picture, std::u16string file_name,
                             std::u16string file_title) { guarded([&] { picture.DataSave(file_name, file_title); }); })
        .property(
            "FileName", +[](const vl_Picture& picture) { return picture.FileName(); })
        .property(
            "FileTitle", +[](const vl_Picture& picture) { return picture.FileTitle(); })
        .function(
            "Initialize", +[](vl_Picture& picture, val canvas) { picture.Initialize(canvas_from(canvas)); })
        .function("IsDirty", &vl_Picture::IsDirty)
        .function("SetDirty", &vl_Picture::SetDirty)
        .function(
            "NewCircle",
            +[](vl_Picture& picture, float Cx, float Cy, float Radius) {
                return guarded([&] { return shape_handle(picture.NewCircle(Cx, Cy, Radius)); });
            })
        .function(
            "NewEllipse",
            +[](vl_Picture& picture, float X1, float Y1, float X2, float Y2) {
                return guarded([&] { return shape_handle(picture.NewEllipse(X1, Y1, X2, Y2)); });
            })
        .function(
            "NewRectangle",
            +[](vl_Picture& picture, float X1, float Y1, float X2, float Y2) {
                return guarded([&] { return shape_handle(picture.NewRectangle(X1, Y1, X2, Y2)); });
            })
        .function(
            "NewLine",
            +[](vl_Picture& picture, float X1, float Y1, float X2, float Y2) {
                return guarded([&] { return shape_handle(picture.NewLine(X1, Y1, X2, Y2)); });
            })
        .function(
            "ObjectAt", +[](const vl_Picture& picture, float X,
                             float Y) { return guarded([&] { return picture.ObjectAt(X, Y); }); })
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
        // bottom; src/vellum.js iterates over it.
        .property(
            "Count", +[](const vl_Picture& picture) { return guarded([&] { return picture.Count(); }); })
        .function(
            "Item",
            +[](const vl_Picture& picture, int32_t Index) { return guarded([&] { return picture.Item(Index); }); })
        .function(
            "IndexOf",
            +[](const vl_Picture& picture, val shape) {
                return shape.instanceof
                    (val::module_property("Shape")) ? picture.IndexOf(shape.as<std::shared_ptr<vl_Shape>>().get()) : 0;
            })
        .function("referenceCount", &reference_count);

    emscripten::function(
        "ErrorLog", +[] { return ErrorLog(); });
    emscripten::function("takeErrorLog", &taken_error_log);
}

} // namespace vellum::web
