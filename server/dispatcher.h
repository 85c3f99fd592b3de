#pragma once

// IDispatch's name lookup and Invoke, the same for every interface, over
// its member table.

#include <string_view>

#include "vellum/server/member_table.h"

namespace vellum::server {

// Whether two member or parameter names are the same, ignoring case.
bool same_name(std::u16string_view a, std::u16string_view b) noexcept;

// names[0] is a member's name, any others the names of its parameters;
// their identifiers (the parameters' are their positions) go to dispids.
// DISP_E_UNKNOWNNAME, with DISPID_UNKNOWN for each name not found.
HRESULT ids_of_names(const MemberTable& table, LPOLESTR* names, UINT name_count, DISPID* dispids) noexcept;

// Calls the member of table that dispid and flags pick on object (the
// table's interface, as IDispatch), each argument coerced to its
// parameter's type. Argument faults fail with the standard results and
// call nothing; a failing member gives DISP_E_EXCEPTION with exception
// filled from its result and error information.
HRESULT invoke(const MemberTable& table, IDispatch& object, DISPID dispid, WORD flags, const DISPPARAMS* parameters,
    VARIANT* result, EXCEPINFO* exception, UINT* argument_error) noexcept;

} // namespace vellum::server
