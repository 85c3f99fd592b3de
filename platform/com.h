#pragma once

// Every COM and OLE automation name of the stand-in, for code that uses
// them on either system through com/system.h.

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
