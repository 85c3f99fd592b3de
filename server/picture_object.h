#pragma once

// The automation face of one picture, the one class clients create. It
// also answers to _vl_ShapeList, the list of its shapes, with an IDispatch
// of its own.

#include "vellum/document/picture.h"
#include "vellum/server/dispatchable.h"
#include "vellum/server/interfaces.h"
#include "vellum/server/member_tables.h"
#include "vellum/shapes/shape_blocks.h"

namespace vellum::server {

class PictureObject final : public Dispatchable<PictureObject, _vl_Picture, picture_members,
                                DispatchFace<PictureObject, _vl_ShapeList, shape_list_members>> {
public:
    STDMETHOD(DataLoad)(BSTR file_name, BSTR file_title) noexcept override;
    STDMETHOD(DataSave)(BSTR file_name, BSTR file_title) noexcept override;
    STDMETHOD(get_FileName)(BSTR* value) noexcept override;
    STDMETHOD(get_FileTitle)(BSTR* value) noexcept override;
    // Any object serves as canvas; null takes the canvas away.
    STDMETHOD(Initialize)(IDispatch* Canvas) noexcept override;
    STDMETHOD(IsDirty)(VARIANT_BOOL* value) noexcept override;
    STDMETHOD(NewCircle)(float Cx, float Cy, float Radius, _vl_Circle** value) noexcept override;
    STDMETHOD(NewEllipse)(float X1, float Y1, float X2, float Y2, _vl_Ellipse** value) noexcept override;
    STDMETHOD(NewRectangle)(float X1, float Y1, float X2, float Y2, _vl_Rectangle** value) noexcept override;
    STDMETHOD(NewLine)(float X1, float Y1, float X2, float Y2, _vl_Line** value) noexcept override;
    STDMETHOD(ObjectAt)(float X, float Y, IDispatch** value) noexcept override;
    // One of our shapes, any other object with a Selected property, or null.
    STDMETHOD(putref_SelectedObject)(IDispatch* obj) noexcept override;
    // The shape's one object, or the very object the host put.
    STDMETHOD(get_SelectedObject)(IDispatch** value) noexcept override;
    STDMETHOD(SelectedObjectToBottom)() noexcept override;
    STDMETHOD(SelectedObjectToTop)() noexcept override;
    STDMETHOD(SetDirty)() noexcept override;
    STDMETHOD(Redraw)() noexcept override;
    STDMETHOD(RemoveSelectedObject)() noexcept override;

    STDMETHOD(get_Count)(LONG* value) noexcept override;
    // The shape's one object; DISP_E_BADINDEX with a description for an
    // index outside 1 to Count.
    STDMETHOD(Item)(LONG Index, IDispatch** value) noexcept override;
    // 0 for null, any object not ours and a shape not in the picture.
    STDMETHOD(IndexOf)(IDispatch* shape, LONG* value) noexcept override;
    // A ShapeEnumerator over the shapes as they are now.
    STDMETHOD(get__NewEnum)(IUnknown** value) noexcept override;

private:
    vl_Picture picture_;
    // Where the objects of its shapes are made.
    ShapeBlocks objects_;
};

} // namespace vellum::server
