/*
 * Joins the line's properties and methods into one array at compile time and publishes it as the
 * interface's member table.
 */
#include "vellum/server/member_tables.h"
#include "vellum/server/shape_members.h"

namespace vellum::server {

namespace {

using I = _vl_Line;

constexpr auto members = joined(canvas_property<I>(), single_property<&I::get_X1, &I::put_X1>(u"X1", 0x40030001),
    single_property<&I::get_Y1, &I::put_Y1>(u"Y1", 0x40030002),
    single_property<&I::get_X2, &I::put_X2>(u"X2", 0x40030003),
    single_property<&I::get_Y2, &I::put_Y2>(u"Y2", 0x40030004), attribute_members<I>(0x40030005),
    std::array{serialization_get<I>(), serialization_put<I>(), draw_member<I>(0x60030001),
        is_at_member<I>(0x60030002)});

} // namespace

// The table keeps only a span over members, so that array needs static storage.
const MemberTable line_members{u"_vl_Line", IID__vl_Line, members};

} // namespace vellum::server
