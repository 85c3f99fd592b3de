#pragma once

// The standard OLE automation type library, stdole2, as this platform
// provides it: for the references other libraries make to it, the entries
// IUnknown, IDispatch (interfaces, with their derivation and vtable sizes,
// though not their members) and the alias OLE_COLOR. The real library
// holds more; nothing here refers to the rest.

#include <string_view>

#include "vellum/platform_api/type_info.h"

namespace vellum::platform {

// The file name under which LoadTypeLib finds it, and QueryPathOfRegTypeLib
// gives it when no other file is registered for it.
inline constexpr std::u16string_view standard_library_file = u"stdole2.tlb";

// A new reference to the library. E_OUTOFMEMORY.
HRESULT standard_type_library(ITypeLib** type_lib) noexcept;

} // namespace vellum::platform
