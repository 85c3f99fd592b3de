#pragma once

// The COM and OLE automation names a server and its clients use. On
// Windows they come from the platform itself; elsewhere from this folder's
// stand-in, with the same names, layouts and vtable orders.

#ifdef _WIN32
#include <windows.h>
#include <dispex.h>
#include <oleauto.h>
#include <olectl.h>

#include "platform/windows_signatures.h"
#else
#include "platform/activation.h"
#include "platform/apartment.h"
#include "platform/base_types.h"
#include "platform/dispatch.h"
#include "platform/dispatch_ex.h"
#include "platform/error_info.h"
#include "platform/guid.h"
#include "platform/marshal.h"
#include "platform/registry.h"
#include "platform/result_codes.h"
#include "platform/stream.h"
#include "platform/synchronization.h"
#include "platform/sys_string.h"
#include "platform/type_info.h"
#include "platform/type_library.h"
#include "platform/unknown.h"
#include "platform/variant_functions.h"
#include "platform/variant_types.h"
#endif
