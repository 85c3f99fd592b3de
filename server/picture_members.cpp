/*
 * Describes _vl_Picture to automation clients as a constant table that ties each name and dispatch
 * identifier to the interface method serving it and to its argument and result types.
 * PictureObject takes the published table as a template argument for its IDispatch side.
 */
#include "vellum/server/interfaces.h"
#include "vellum/server/member_invoker.h"
#include "vellum/server/member_tables.h"

namespace vellum::server {

namespace {

using T = ValueType;
using I = _vl_Picture;

// Clients may keep an identifier once they have it, so a number must stay with its member. The two
// SelectedObject entries share 0x68030000 because one property has both a get and a putref. The
// New methods name a shape's member table as their result, since they return that shape's own
// interface and not a plain IDispatch.
constexpr Member members[] = {
    method_member<&I::DataLoad>(u"DataLoad", 0x60030003, {{u"file_name", T::text}, {u"file_title", T::text}}),
    method_member<&I::DataSave>(u"DataSave", 0x60030004, {{u"file_name", T::text}, {u"file_title", T::text}}),
    get_member<&I::get_FileName>(u"FileName", 0x68030002, T::text),
    get_member<&I::get_FileTitle>(u"FileTitle", 0x68030001, T::text),
    method_member<&I::Initialize>(u"Initialize", 0x60030005, {{u"Canvas", T::object}}),
    method_member<&I::IsDirty>(u"IsDirty", 0x60030006, {}, T::boolean),
    method_member<&I::NewCircle>(u"NewCircle", 0x60030007,
        {{u"Cx", T::single}, {u"Cy", T::single}, {u"Radius", T::single}}, circle_members),
    method_member<&I::NewEllipse>(u"NewEllipse", 0x60030008,
        {{u"X1", T::single}, {u"Y1", T::single}, {u"X2", T::single}, {u"Y2", T::single}}, ellipse_members),
    method_member<&I::NewRectangle>(u"NewRectangle", 0x60030009,
        {{u"X1", T::single}, {u"Y1", T::single}, {u"X2", T::single}, {u"Y2", T::single}}, rectangle_members),
    method_member<&I::NewLine>(u"NewLine", 0x6003000A,
        {{u"X1", T::single}, {u"Y1", T::single}, {u"X2", T::single}, {u"Y2", T::single}}, line_members),
    method_member<&I::ObjectAt>(u"ObjectAt", 0x6003000B, {{u"X", T::single}, {u"Y", T::single}}, T::object),
    putref_member<&I::putref_SelectedObject>(u"SelectedObject", 0x68030000, T::object, u"obj"),
    get_member<&I::get_SelectedObject>(u"SelectedObject", 0x68030000, T::object),
    method_member<&I::SelectedObjectToBottom>(u"SelectedObjectToBottom", 0x6003000C),
    method_member<&I::SelectedObjectToTop>(u"SelectedObjectToTop", 0x6003000D),
    method_member<&I::SetDirty>(u"SetDirty", 0x6003000E),
    method_member<&I::Redraw>(u"Redraw", 0x6003000F),
    method_member<&I::RemoveSelectedObject>(u"RemoveSelectedObject", 0x60030010),
};

} // namespace

// A const at namespace scope is local to its source file unless declared extern beforehand, so the
// included declaration must stay.
const MemberTable picture_members{u"_vl_Picture", IID__vl_Picture, members};

} // namespace vellum::server
