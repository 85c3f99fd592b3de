#pragma once

// Every COM and OLE automation name of the stand-in, for code that uses
// them on either system through com/system.h.

#include "platform_api/activation.h"
#include "platform_api/apartment.h"
#include "platform_api/base_types.h"
#include "platform_api/dispatch.h"
#include "platform_api/dispatch_ex.h"
#include "platform_api/enum_variant.h"
#include "platform_api/error_info.h"
#include "platform_api/guid.h"
#include "platform_api/marshal.h"
#include "platform_api/registry.h"
#include "platform_api/result_codes.h"
#include "platform_api/stream.h"
#include "platform_api/synchronization.h"
#include "platform_api/sys_string.h"
#include "platform_api/type_info.h"
#include "platform_api/type_library.h"
#include "platform_api/unknown.h"
#include "platform_api/value_conversions.h"
#include "platform_api/variant_functions.h"
#include "platform_api/variant_types.h"
