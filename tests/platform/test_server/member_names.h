#pragma once

#include <span>
#include <string_view>

#include "vellum/platform_api/com.h"

// One row of a test object's table of member names.
struct MemberName {
    std::u16string_view name;
    DISPID dispid;
};

// GetIDsOfNames over members, for objects whose members take no named
// arguments: a single name is looked up, every other DISPID_UNKNOWN.
inline HRESULT dispids_of_names(std::span<const MemberName> members, LPOLESTR* names, UINT name_count, DISPID* dispids)
{
    for (UINT i = 0; i < name_count; ++i) {
        dispids[i] = DISPID_UNKNOWN;
    }
    for (const MemberName& member : members) {
        if (name_count == 1 && names[0] == member.name) {
            dispids[0] = member.dispid;
            return S_OK;
        }
    }
    return DISP_E_UNKNOWNNAME;
}
