#pragma once

// The member table of each interface the server exposes.

#include "vellum/server/member_table.h"

namespace vellum::server {

extern const MemberTable picture_members;
extern const MemberTable circle_members;
extern const MemberTable ellipse_members;
extern const MemberTable line_members;
extern const MemberTable rectangle_members;
// The interfaces added beside the classes' own.
extern const MemberTable shape_list_members;
extern const MemberTable box_corners_members;

} // namespace vellum::server
