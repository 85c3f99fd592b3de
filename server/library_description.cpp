/*
 * Fills in the class records and the added interfaces that the type information and the IDL text
 * are read from.
 */
#include "vellum/server/library_description.h"

#include "vellum/server/guids.h"
#include "vellum/server/member_tables.h"

namespace vellum::server {

// Position decides the entry numbers: the class at index i has its interface at 2i and itself at
// 2i + 1.
const std::array<LibraryClass, 5> library_classes{{
    {u"vl_Picture", CLSID_vl_Picture, &picture_members, true},
    {u"vl_Circle", CLSID_vl_Circle, &circle_members, false},
    {u"vl_Ellipse", CLSID_vl_Ellipse, &ellipse_members, false},
    {u"vl_Line", CLSID_vl_Line, &line_members, false},
    {u"vl_Rectangle", CLSID_vl_Rectangle, &rectangle_members, false},
}};

const std::array<const MemberTable*, 2> library_added_interfaces{&shape_list_members, &box_corners_members};

} // namespace vellum::server
