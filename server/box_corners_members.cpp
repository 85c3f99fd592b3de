/*
 * Builds the constant member table that gives late-bound callers the corner coordinates X1, Y1, X2
 * and Y2, pairing the getter and setter of each under one identifier.
 */
#include "vellum/server/member_tables.h"
#include "vellum/server/shape_members.h"

namespace vellum::server {

namespace {

using I = _vl_BoxCorners;

constexpr auto members = joined(single_property<&I::get_X1, &I::put_X1>(u"X1", 0x68050001),
    single_property<&I::get_Y1, &I::put_Y1>(u"Y1", 0x68050002),
    single_property<&I::get_X2, &I::put_X2>(u"X2", 0x68050003),
    single_property<&I::get_Y2, &I::put_Y2>(u"Y2", 0x68050004));

} // namespace

const MemberTable box_corners_members{u"_vl_BoxCorners", IID__vl_BoxCorners, members};

} // namespace vellum::server
