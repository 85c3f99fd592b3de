#pragma once

// Every COM and OLE automation name of the stand-in, for code that uses
// them on either system through com/system.h.

#include "vellum/platform_api/activation.h"
#include "vellum/platform_api/apartment.h"
#include "vellum/platform_api/base_types.h"
#include "vellum/platform_api/dispatch.h"
#include "vellum/platform_api/dispatch_ex.h"
#include "vellum/platform_api/enum_variant.h"
#include "vellum/platform_api/error_info.h"
#include "vellum/platform_api/guid.h"
#include "vellum/platform_api/marshal.h"
#include "vellum/platform_api/registry.h"
#include "vellum/platform_api/result_codes.h"
#include "vellum/platform_api/stream.h"
#include "vellum/platform_api/synchronization.h"
#include "vellum/platform_api/sys_string.h"
#include "vellum/platform_api/type_info.h"
#include "vellum/platform_api/type_library.h"
#include "vellum/platform_api/unknown.h"
#include "vellum/platform_api/value_conversions.h"
#include "vellum/platform_api/variant_functions.h"
#include "vellum/platform_api/variant_types.h"
