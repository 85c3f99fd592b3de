/*
 * Assembles the circle's member table at compile time: the centre and radius properties are
 * written out here, while templates given the interface type supply the rest.
 */
#include "vellum/server/member_tables.h"
#include "vellum/server/shape_members.h"

namespace vellum::server {

namespace {

using I = _vl_Circle;

constexpr auto members = joined(canvas_property<I>(), single_property<&I::get_X0, &I::put_X0>(u"X0", 0x40030001),
    single_property<&I::get_Y0, &I::put_Y0>(u"Y0", 0x40030002),
    single_property<&I::get_Radius, &I::put_Radius>(u"Radius", 0x40030003), attribute_members<I>(0x40030004),
    std::array{draw_member<I>(0x60030001), serialization_put<I>(), serialization_get<I>(),
        is_at_member<I>(0x60030002)});

} // namespace

const MemberTable circle_members{u"_vl_Circle", IID__vl_Circle, members};

} // namespace vellum::server
