#pragma once

// The seven functions that a dual interface inherits from IUnknown and
// IDispatch, as the dispatch form of its type information lists them
// first: restricted, with the identifiers, parameters and names of the
// standard library's declarations.

#include <array>
#include <string_view>

#include "vellum/com/system.h"

namespace vellum::server {

// One parameter: its type as a chain of up to three types (VT_PTR leading
// on to the next), the last VT_USERDEFINED naming record, and its flags.
struct InheritedParameter {
    std::u16string_view name;
    std::array<VARTYPE, 3> chain;
    std::u16string_view record;
    USHORT flags;
};

struct InheritedFunction {
    std::u16string_view name;
    MEMBERID memid;
    VARTYPE result;
    std::array<InheritedParameter, 8> parameters;
    SHORT parameter_count;
};

extern const std::array<InheritedFunction, 7> inherited_functions;

// The inherited function memid names, or null.
const InheritedFunction* inherited_function(MEMBERID memid) noexcept;

} // namespace vellum::server
