#pragma once

#include "vellum/server/member_table.h"

namespace vellum::server {

// The members of CanvasAutomationObject.
extern const MemberTable canvas_automation_members;

} // namespace vellum::server
