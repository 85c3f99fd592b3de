#pragma once

#include "server/member_table.h"

namespace vellum::server {

// The members of CanvasDispatch.
extern const MemberTable canvas_members;

} // namespace vellum::server
