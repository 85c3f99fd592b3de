#pragma once

// VELLUM_API marks a declaration of an installed header as part of the
// SDK's shared libraries; everything else they hold is hidden. A Windows
// build links everything statically, so there it marks nothing.

#if defined(_WIN32)
#define VELLUM_API
#else
#define VELLUM_API __attribute__((visibility("default")))
#endif
