/*
 * Describes _vl_ShapeList to automation clients, as a table tied to the interface's methods.
 */
#include "vellum/server/interfaces.h"
#include "vellum/server/member_invoker.h"
#include "vellum/server/member_tables.h"

namespace vellum::server {

namespace {

using T = ValueType;
using I = _vl_ShapeList;

// DISPID_VALUE makes Item the default member, so a client can index the list directly;
// DISPID_NEWENUM is the identifier that For Each asks for.
constexpr Member members[] = {
    get_member<&I::get_Count>(u"Count", 0x68040001, T::int32),
    method_member<&I::Item>(u"Item", DISPID_VALUE, {{u"Index", T::int32}}, T::object),
    method_member<&I::IndexOf>(u"IndexOf", 0x60040002, {{u"shape", T::object}}, T::int32),
    restricted_get_member<&I::get__NewEnum>(u"_NewEnum", DISPID_NEWENUM, T::unknown),
};

} // namespace

const MemberTable shape_list_members{u"_vl_ShapeList", IID__vl_ShapeList, members};

} // namespace vellum::server
