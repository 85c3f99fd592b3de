/*
 * Assembles the dispatch table of _vl_Rectangle from the pieces shared by the shapes.
 */
#include "vellum/server/member_tables.h"
#include "vellum/server/shape_members.h"

namespace vellum::server {

namespace {

using I = _vl_Rectangle;

// The attributes take six identifiers from 0x40030005, ending with Selected at 0x4003000A.
constexpr auto members = joined(canvas_property<I>(), attribute_members<I>(0x40030005),
    std::array{serialization_put<I>(), draw_member<I>(0x60030001), serialization_get<I>(), is_at_member<I>(0x60030002),
        set_coordinates_member<I>(0x60030003)});

} // namespace

const MemberTable rectangle_members{u"_vl_Rectangle", IID__vl_Rectangle, members};

} // namespace vellum::server
