/*
 * Declares the library's interfaces as abstract C++ structs whose vtables a compiled client calls
 * directly, by slot. The macros expand the accessors that the shapes share, which take their slots
 * at the place where the macro is used. The specializations of iid_of at the end tie each struct
 * to its identifier, so that templates can get the IID from the type alone. Since slots are bound
 * when a client is compiled, moving, adding or removing a declaration inside a struct shifts those
 * after it and breaks clients already built.
 */
#pragma once

// The five dual interfaces of the classes and the two added beside them,
// as early-bound clients call them: IDispatch's slots, then each member in
// the order of its interface's member table.
// Every accessor returns an HRESULT and gives its value, if any, through a
// last out-parameter; every other parameter is an input.

#include "vellum/com/interface_id.h"
#include "vellum/com/system.h"
#include "vellum/server/guids.h"
#include "vellum/server/ole_color.h"

// The picture's New methods name these before they are defined; a pointer needs no more than the
// declaration.
struct _vl_Circle;
struct _vl_Ellipse;
struct _vl_Line;
struct _vl_Rectangle;

// IDispatch, with its base IUnknown, takes slots 0 to 6, so DataLoad is slot 7, at byte offset 56
// with 8-byte pointers.
struct _vl_Picture : IDispatch {
    STDMETHOD(DataLoad)(BSTR file_name, BSTR file_title) = 0;
    STDMETHOD(DataSave)(BSTR file_name, BSTR file_title) = 0;
    STDMETHOD(get_FileName)(BSTR* value) = 0;
    STDMETHOD(get_FileTitle)(BSTR* value) = 0;
    STDMETHOD(Initialize)(IDispatch* Canvas) = 0;
    STDMETHOD(IsDirty)(VARIANT_BOOL* value) = 0;
    STDMETHOD(NewCircle)(float Cx, float Cy, float Radius, _vl_Circle** value) = 0;
    STDMETHOD(NewEllipse)(float X1, float Y1, float X2, float Y2, _vl_Ellipse** value) = 0;
    STDMETHOD(NewRectangle)(float X1, float Y1, float X2, float Y2, _vl_Rectangle** value) = 0;
    STDMETHOD(NewLine)(float X1, float Y1, float X2, float Y2, _vl_Line** value) = 0;
    STDMETHOD(ObjectAt)(float X, float Y, IDispatch** value) = 0;
    STDMETHOD(putref_SelectedObject)(IDispatch* obj) = 0;
    STDMETHOD(get_SelectedObject)(IDispatch** value) = 0;
    STDMETHOD(SelectedObjectToBottom)() = 0;
    STDMETHOD(SelectedObjectToTop)() = 0;
    STDMETHOD(SetDirty)() = 0;
    STDMETHOD(Redraw)() = 0;
    STDMETHOD(RemoveSelectedObject)() = 0;

protected:
    // Not virtual, as a virtual destructor would add to the vtable; protected, so that clients
    // cannot delete through the interface and have to call Release.
    ~_vl_Picture() = default;
};

// The shapes' shared members stand at different places in each interface;
// these blocks keep their declarations in one place.
#define VELLUM_SHAPE_CANVAS_MEMBERS                                                                                    \
    STDMETHOD(get_Canvas)(IDispatch * *value) = 0;                                                                     \
    STDMETHOD(putref_Canvas)(IDispatch * value) = 0;

// Twelve slots, a getter and then a setter for each of six properties.
#define VELLUM_SHAPE_ATTRIBUTE_MEMBERS                                                                                 \
    STDMETHOD(get_DrawWidth)(SHORT * value) = 0;                                                                       \
    STDMETHOD(put_DrawWidth)(SHORT value) = 0;                                                                         \
    STDMETHOD(get_ForeColor)(OLE_COLOR * value) = 0;                                                                   \
    STDMETHOD(put_ForeColor)(OLE_COLOR value) = 0;                                                                     \
    STDMETHOD(get_FillColor)(OLE_COLOR * value) = 0;                                                                   \
    STDMETHOD(put_FillColor)(OLE_COLOR value) = 0;                                                                     \
    STDMETHOD(get_FillStyle)(LONG * value) = 0;                                                                        \
    STDMETHOD(put_FillStyle)(LONG value) = 0;                                                                          \
    STDMETHOD(get_DrawStyle)(LONG * value) = 0;                                                                        \
    STDMETHOD(put_DrawStyle)(LONG value) = 0;                                                                          \
    STDMETHOD(get_Selected)(VARIANT_BOOL * value) = 0;                                                                 \
    STDMETHOD(put_Selected)(VARIANT_BOOL value) = 0;

// Two slots: the name X0 is pasted into get_X0 and put_X0.
#define VELLUM_SINGLE_PROPERTY(name)                                                                                   \
    STDMETHOD(get_##name)(float* value) = 0;                                                                           \
    STDMETHOD(put_##name)(float value) = 0;

// The canvas takes slots 7 and 8, the three single properties 9 to 14 and the attributes 15 to 26,
// which puts Draw at slot 27.
struct _vl_Circle : IDispatch {
    VELLUM_SHAPE_CANVAS_MEMBERS
    VELLUM_SINGLE_PROPERTY(X0)
    VELLUM_SINGLE_PROPERTY(Y0)
    VELLUM_SINGLE_PROPERTY(Radius)
    VELLUM_SHAPE_ATTRIBUTE_MEMBERS
    STDMETHOD(Draw)() = 0;
    STDMETHOD(put_Serialization)(BSTR new_serialization) = 0;
    STDMETHOD(get_Serialization)(BSTR* value) = 0;
    STDMETHOD(IsAt)(float X, float Y, VARIANT_BOOL* value) = 0;

protected:
    ~_vl_Circle() = default;
};

// With no single properties here, the attributes start at slot 9 and SetCoordinates is slot 21. It
// sets both corners in one call; _vl_BoxCorners has them one coordinate at a time.
struct _vl_Ellipse : IDispatch {
    VELLUM_SHAPE_CANVAS_MEMBERS
    VELLUM_SHAPE_ATTRIBUTE_MEMBERS
    STDMETHOD(SetCoordinates)(float X1, float Y1, float X2, float Y2) = 0;
    STDMETHOD(put_Serialization)(BSTR new_serialization) = 0;
    STDMETHOD(Draw)() = 0;
    STDMETHOD(get_Serialization)(BSTR* value) = 0;
    STDMETHOD(IsAt)(float X, float Y, VARIANT_BOOL* value) = 0;

protected:
    ~_vl_Ellipse() = default;
};

// Four single properties push the attributes to slots 17 to 28, so get_Serialization is slot 29;
// it comes before its setter, the other way round from the other shapes.
struct _vl_Line : IDispatch {
    VELLUM_SHAPE_CANVAS_MEMBERS
    VELLUM_SINGLE_PROPERTY(X1)
    VELLUM_SINGLE_PROPERTY(Y1)
    VELLUM_SINGLE_PROPERTY(X2)
    VELLUM_SINGLE_PROPERTY(Y2)
    VELLUM_SHAPE_ATTRIBUTE_MEMBERS
    STDMETHOD(get_Serialization)(BSTR* value) = 0;
    STDMETHOD(put_Serialization)(BSTR new_serialization) = 0;
    STDMETHOD(Draw)() = 0;
    STDMETHOD(IsAt)(float X, float Y, VARIANT_BOOL* value) = 0;

protected:
    ~_vl_Line() = default;
};

// Has the same members as _vl_Ellipse but in another order after the attributes: slot 21 is
// put_Serialization here and SetCoordinates there. A pointer to one must not be cast to the other.
struct _vl_Rectangle : IDispatch {
    VELLUM_SHAPE_CANVAS_MEMBERS
    VELLUM_SHAPE_ATTRIBUTE_MEMBERS
    STDMETHOD(put_Serialization)(BSTR new_serialization) = 0;
    STDMETHOD(Draw)() = 0;
    STDMETHOD(get_Serialization)(BSTR* value) = 0;
    STDMETHOD(IsAt)(float X, float Y, VARIANT_BOOL* value) = 0;
    STDMETHOD(SetCoordinates)(float X1, float Y1, float X2, float Y2) = 0;

protected:
    ~_vl_Rectangle() = default;
};

// The picture's shapes, as a collection: what the picture also answers to.
// Item 1 is the bottom shape, Item Count the topmost.
struct _vl_ShapeList : IDispatch {
    STDMETHOD(get_Count)(LONG* value) = 0;
    STDMETHOD(Item)(LONG Index, IDispatch** value) = 0;
    STDMETHOD(IndexOf)(IDispatch* shape, LONG* value) = 0;
    // The property is named _NewEnum, hence the two underscores; by Automation's convention For
    // Each asks it for the enumerator, which comes as IUnknown to be queried for IEnumVARIANT.
    STDMETHOD(get__NewEnum)(IUnknown** value) = 0;

protected:
    ~_vl_ShapeList() = default;
};

// The corners of a rectangle or an ellipse, which each also answers to.
struct _vl_BoxCorners : IDispatch {
    VELLUM_SINGLE_PROPERTY(X1)
    VELLUM_SINGLE_PROPERTY(Y1)
    VELLUM_SINGLE_PROPERTY(X2)
    VELLUM_SINGLE_PROPERTY(Y2)

protected:
    ~_vl_BoxCorners() = default;
};

#undef VELLUM_SHAPE_CANVAS_MEMBERS
#undef VELLUM_SHAPE_ATTRIBUTE_MEMBERS
#undef VELLUM_SINGLE_PROPERTY

// An explicit specialization has to be declared before the first use of iid_of for its type, so
// these stand beside the interfaces; a new interface needs its own here.
template <>
constexpr const IID& vellum::com::iid_of<_vl_Picture>()
{
    return vellum::server::IID__vl_Picture;
}
template <>
constexpr const IID& vellum::com::iid_of<_vl_Circle>()
{
    return vellum::server::IID__vl_Circle;
}
template <>
constexpr const IID& vellum::com::iid_of<_vl_Ellipse>()
{
    return vellum::server::IID__vl_Ellipse;
}
template <>
constexpr const IID& vellum::com::iid_of<_vl_Line>()
{
    return vellum::server::IID__vl_Line;
}
template <>
constexpr const IID& vellum::com::iid_of<_vl_Rectangle>()
{
    return vellum::server::IID__vl_Rectangle;
}
template <>
constexpr const IID& vellum::com::iid_of<_vl_ShapeList>()
{
    return vellum::server::IID__vl_ShapeList;
}
template <>
constexpr const IID& vellum::com::iid_of<_vl_BoxCorners>()
{
    return vellum::server::IID__vl_BoxCorners;
}
