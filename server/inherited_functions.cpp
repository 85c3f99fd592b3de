/*
 * Holds a constant table of the IUnknown and IDispatch functions and finds a row by its member
 * identifier. The type information describes and names these functions from the rows.
 */
#include "vellum/server/inherited_functions.h"

namespace vellum::server {

namespace {

constexpr USHORT in = PARAMFLAG_FIN;
constexpr USHORT out = PARAMFLAG_FOUT;

// A GUID by reference: a pointer leading to the record. The chain's third place stays zero, as the
// walk over a chain stops at the first type other than VT_PTR.
constexpr InheritedParameter guid_in(std::u16string_view name) { return {name, {VT_PTR, VT_USERDEFINED}, u"GUID", in}; }

} // namespace

// The rows stand in vtable order, because a row's index is also taken as its slot:
// GetTypeInfoCount, at index 3, gets offset 24 with 8-byte pointers.
const std::array<InheritedFunction, 7> inherited_functions{{
    {u"QueryInterface", 0x60000000, VT_VOID, {{guid_in(u"riid"), {u"ppvObj", {VT_PTR, VT_PTR, VT_VOID}, {}, out}}}, 2},
    {u"AddRef", 0x60000001, VT_UI4, {}, 0},
    {u"Release", 0x60000002, VT_UI4, {}, 0},
    {u"GetTypeInfoCount", 0x60010000, VT_VOID, {{{u"pctinfo", {VT_PTR, VT_UINT}, {}, out}}}, 1},
    {u"GetTypeInfo", 0x60010001, VT_VOID,
        {{{u"itinfo", {VT_UINT}, {}, in}, {u"lcid", {VT_UI4}, {}, in},
            {u"pptinfo", {VT_PTR, VT_PTR, VT_VOID}, {}, out}}},
        3},
    {u"GetIDsOfNames", 0x60010002, VT_VOID,
        {{guid_in(u"riid"), {u"rgszNames", {VT_PTR, VT_PTR, VT_I1}, {}, in}, {u"cNames", {VT_UINT}, {}, in},
            {u"lcid", {VT_UI4}, {}, in}, {u"rgdispid", {VT_PTR, VT_I4}, {}, out}}},
        5},
    {u"Invoke", 0x60010003, VT_VOID,
        {{{u"dispidMember", {VT_I4}, {}, in}, guid_in(u"riid"), {u"lcid", {VT_UI4}, {}, in},
            {u"wFlags", {VT_UI2}, {}, in}, {u"pdispparams", {VT_PTR, VT_USERDEFINED}, u"DISPPARAMS", in},
            {u"pvarResult", {VT_PTR, VT_VARIANT}, {}, out},
            {u"pexcepinfo", {VT_PTR, VT_USERDEFINED}, u"EXCEPINFO", out}, {u"puArgErr", {VT_PTR, VT_UINT}, {}, out}}},
        8},
}};

// The result points into the constant table, so callers must not free it.
const InheritedFunction* inherited_function(MEMBERID memid) noexcept
{
    for (const InheritedFunction& function : inherited_functions) {
        if (function.memid == memid) {
            return &function;
        }
    }
    return nullptr;
}

} // namespace vellum::server
