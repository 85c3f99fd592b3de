#pragma once

// The COM and OLE automation names a server and its clients use: on
// Windows the system's own, elsewhere those of platform/'s stand-in, with
// the same names, layouts and vtable orders.

#ifdef _WIN32
// windows.h first: the other system headers need its types.
#include <windows.h>

#include <dispex.h>
#include <oleauto.h>
#include <olectl.h>

#include "vellum/com/windows_signatures.h"
#else
#include "vellum/platform_api/com.h"
#endif
