#pragma once

// The web package's TypeScript declarations (web/src/vellum.d.ts) as the
// member tables describe the picture, its shapes and the canvas a host
// gives: the automation types as JavaScript sees them, the members that
// every shape kind has on Shape, those of both box shapes on BoxShape, and
// the shape list's on the picture, which is also its list.

#include <string>

namespace vellum::server {

// The whole file, byte for byte as committed. Throws std::bad_alloc.
std::string dts_text();

// {"Canvas": [...], "Picture": [...], "Circle": [...], ...}: each class's
// member names as the tables give them, inherited ones included.
std::string member_names_json();

} // namespace vellum::server
