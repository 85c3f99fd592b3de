/*
 * Carries calls on the automation object into the core picture it owns, and the results back out.
 * Each method runs its core call inside to_hresult, under the identifier of the interface the
 * method belongs to. Core shapes leave as their COM objects, which are made in objects_ when a
 * shape has none yet. Selections need a translation each way, done by the two helpers at the top.
 */
#include "vellum/server/picture_object.h"

#include "vellum/com/bstr.h"
#include "vellum/server/bstr_text.h"
#include "vellum/server/error_result.h"
#include "vellum/server/host_canvas.h"
#include "vellum/server/host_selection.h"
#include "vellum/server/shape_enumerator.h"
#include "vellum/server/shape_objects.h"

namespace vellum::server {

namespace {

// Turns a client's object into something the core can select. Null stays null, which means no
// selection.
std::shared_ptr<Selectable> selectable_of(IDispatch* object)
{
    if (object == nullptr) {
        return nullptr;
    }
    // One of our own objects gives back the very shape it wraps, so the core sees a shape it
    // already knows and not a wrapper around it.
    if (auto shape = core_shape_of(object)) {
        return shape;
    }
    // The wrapper keeps its own reference to the foreign object. Each put makes a new wrapper, so
    // compare the objects inside and not the wrappers.
    return std::make_shared<HostSelection>(com::ComPtr<IDispatch>(object));
}

// The reverse of selectable_of: a foreign selection gives back the object that was put, a shape
// gives its one object. With nothing selected both casts yield null, and shape_dispatch answers
// null.
com::ComPtr<IDispatch> dispatch_of_selection(ShapeBlocks& blocks, const std::shared_ptr<Selectable>& selected)
{
    if (const auto* foreign = dynamic_cast<const HostSelection*>(selected.get())) {
        return com::ComPtr<IDispatch>(foreign->object());
    }
    return shape_dispatch(blocks, std::dynamic_pointer_cast<vl_Shape>(selected));
}

} // namespace

HRESULT PictureObject::DataLoad(BSTR file_name, BSTR file_title) noexcept
{
    // The method is noexcept, so an exception that got past to_hresult would end the process; keep
    // the text conversions inside the lambda too.
    return to_hresult(IID__vl_Picture, [&] { picture_.DataLoad(text_of(file_name), text_of(file_title)); });
}

HRESULT PictureObject::DataSave(BSTR file_name, BSTR file_title) noexcept
{
    return to_hresult(IID__vl_Picture, [&] { picture_.DataSave(text_of(file_name), text_of(file_title)); });
}

HRESULT PictureObject::get_FileName(BSTR* value) noexcept
{
    // detach passes the string's ownership to the caller, who frees it.
    return to_hresult(IID__vl_Picture, value, [&] { return com::BStr(picture_.FileName()).detach(); });
}

HRESULT PictureObject::get_FileTitle(BSTR* value) noexcept
{
    return to_hresult(IID__vl_Picture, value, [&] { return com::BStr(picture_.FileTitle()).detach(); });
}

HRESULT PictureObject::Initialize(IDispatch* Canvas) noexcept
{
    return to_hresult(IID__vl_Picture, [&] { picture_.Initialize(host_canvas(Canvas)); });
}

HRESULT PictureObject::IsDirty(VARIANT_BOOL* value) noexcept
{
    // VARIANT_TRUE is -1; a bool converted directly would give 1, which does not equal it.
    return to_hresult(IID__vl_Picture, value, [&] { return picture_.IsDirty() ? VARIANT_TRUE : VARIANT_FALSE; });
}

HRESULT PictureObject::NewCircle(float Cx, float Cy, float Radius, _vl_Circle** value) noexcept
{
    // detach hands the caller the reference already held, so no AddRef is needed.
    return to_hresult(IID__vl_Picture, value,
        [&] { return shape_object(objects_, picture_.NewCircle(Cx, Cy, Radius)).detach(); });
}

HRESULT PictureObject::NewEllipse(float X1, float Y1, float X2, float Y2, _vl_Ellipse** value) noexcept
{
    return to_hresult(IID__vl_Picture, value,
        [&] { return shape_object(objects_, picture_.NewEllipse(X1, Y1, X2, Y2)).detach(); });
}

HRESULT PictureObject::NewRectangle(float X1, float Y1, float X2, float Y2, _vl_Rectangle** value) noexcept
{
    return to_hresult(IID__vl_Picture, value,
        [&] { return shape_object(objects_, picture_.NewRectangle(X1, Y1, X2, Y2)).detach(); });
}

HRESULT PictureObject::NewLine(float X1, float Y1, float X2, float Y2, _vl_Line** value) noexcept
{
    return to_hresult(IID__vl_Picture, value,
        [&] { return shape_object(objects_, picture_.NewLine(X1, Y1, X2, Y2)).detach(); });
}

HRESULT PictureObject::ObjectAt(float X, float Y, IDispatch** value) noexcept
{
    // A null shape becomes a null object with a success result, not an error.
    return to_hresult(IID__vl_Picture, value,
        [&] { return shape_dispatch(objects_, picture_.ObjectAt(X, Y)).detach(); });
}

HRESULT PictureObject::putref_SelectedObject(IDispatch* obj) noexcept
{
    return to_hresult(IID__vl_Picture, [&] { picture_.SelectedObject(selectable_of(obj)); });
}

HRESULT PictureObject::get_SelectedObject(IDispatch** value) noexcept
{
    return to_hresult(IID__vl_Picture, value,
        [&] { return dispatch_of_selection(objects_, picture_.SelectedObject()).detach(); });
}

HRESULT PictureObject::SelectedObjectToBottom() noexcept
{
    return to_hresult(IID__vl_Picture, [&] { picture_.SelectedObjectToBottom(); });
}

HRESULT PictureObject::SelectedObjectToTop() noexcept
{
    return to_hresult(IID__vl_Picture, [&] { picture_.SelectedObjectToTop(); });
}

HRESULT PictureObject::SetDirty() noexcept
{
    return to_hresult(IID__vl_Picture, [&] { picture_.SetDirty(); });
}

HRESULT PictureObject::Redraw() noexcept
{
    return to_hresult(IID__vl_Picture, [&] { picture_.Redraw(); });
}

HRESULT PictureObject::RemoveSelectedObject() noexcept
{
    return to_hresult(IID__vl_Picture, [&] { picture_.RemoveSelectedObject(); });
}

HRESULT PictureObject::get_Count(LONG* value) noexcept
{
    // From here on the methods belong to _vl_ShapeList, so errors are reported under its
    // identifier.
    return to_hresult(IID__vl_ShapeList, value, [&] { return picture_.Count(); });
}

HRESULT PictureObject::Item(LONG Index, IDispatch** value) noexcept
{
    return to_hresult(IID__vl_ShapeList, value,
        [&] { return shape_dispatch(objects_, picture_.Item(Index)).detach(); });
}

HRESULT PictureObject::IndexOf(IDispatch* shape, LONG* value) noexcept
{
    // The temporary shared pointer lives until the whole expression ends, so the raw pointer stays
    // valid during the search.
    return to_hresult(IID__vl_ShapeList, value, [&] { return picture_.IndexOf(core_shape_of(shape).get()); });
}

HRESULT PictureObject::get__NewEnum(IUnknown** value) noexcept
{
    return to_hresult(IID__vl_ShapeList, value, [&] {
        // Copies the list of shared pointers, so shapes later removed from the picture stay alive
        // for the enumerator.
        auto snapshot = std::make_shared<const std::vector<std::shared_ptr<vl_Shape>>>(picture_.shapes());
        return static_cast<IUnknown*>(com::make<ShapeEnumerator>(std::move(snapshot)).detach());
    });
}

} // namespace vellum::server
