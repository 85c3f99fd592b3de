/*
 * Plays the automation object on the receiving end of calls and writes each one down as readable
 * text. GetIDsOfNames gives every new name the next identifier and keeps it in names_; Invoke uses
 * that list to turn the identifier back into a name, so a lookup has to come before the call.
 * Invoke then formats the arguments with described, adds a line to calls, and last decides whether
 * this call is the one to fail.
 */
#include "tests/server/recording_dispatch.h"

#include <algorithm>
#include <sstream>

#include "vellum/conversions/text.h"

namespace vellum::testing {

namespace {

template <class Number>
std::string number_text(Number value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

std::string described(const VARIANT& value)
{
    const bool by_reference = (value.vt & VT_BYREF) != 0;
    const std::string mark = by_reference ? "& " : " ";
    // Masking the flag lets both forms share a case: VT_BYREF | VT_R4 is 0x4004 and becomes 4,
    // VT_R4, with the flag surviving only in mark.
    switch (value.vt & ~VT_BYREF) {
    case VT_EMPTY:
        return "EMPTY";
    case VT_I2:
        return "I2" + mark + number_text(by_reference ? *value.piVal : value.iVal);
    case VT_I4:
        return "I4" + mark + number_text(by_reference ? *value.plVal : value.lVal);
    case VT_UI4:
        return "UI4" + mark + number_text(by_reference ? *value.pulVal : value.ulVal);
    case VT_R4:
        return "R4" + mark + number_text(by_reference ? *value.pfltVal : value.fltVal);
    case VT_R8:
        return "R8" + mark + number_text(by_reference ? *value.pdblVal : value.dblVal);
    case VT_BOOL:
        return "BOOL" + mark + number_text(by_reference ? *value.pboolVal : value.boolVal);
    case VT_BSTR:
        return "BSTR" + mark + utf8_from_utf16(by_reference ? *value.pbstrVal : value.bstrVal);
    case VT_DISPATCH:
        return "DISPATCH";
    default:
        // The full type is printed, flag included, so VT_BYREF | VT_VARIANT (0x400C) reads "VT
        // 16396".
        return "VT " + number_text(value.vt);
    }
}

HRESULT RecordingDispatch::GetTypeInfoCount(UINT* count) noexcept
{
    *count = 0;
    return S_OK;
}

HRESULT RecordingDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT name_count, LCID, DISPID* dispids) noexcept
{
    const std::u16string name = names[0];
    // Filled before any check, so each failing path leaves DISPID_UNKNOWN in every slot.
    std::fill(dispids, dispids + name_count, DISPID_UNKNOWN);
    if (name_count != 1 || std::find(missing.begin(), missing.end(), name) != missing.end()) {
        return DISP_E_UNKNOWNNAME;
    }
    // The comparison is exact, so the same name in another case gets an identifier of its own.
    auto found = std::find(names_.begin(), names_.end(), name);
    if (found == names_.end()) {
        found = names_.insert(names_.end(), name);
    }
    // Identifiers are positions plus one: the first name gets 1, the second 2. Names are only ever
    // appended, so an identifier stays valid for the object's life.
    dispids[0] = static_cast<DISPID>(found - names_.begin()) + 1;
    return S_OK;
}

HRESULT RecordingDispatch::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
    EXCEPINFO* exception, UINT*) noexcept
{
    if (member < 1 || static_cast<size_t>(member) > names_.size()) {
        return DISP_E_MEMBERNOTFOUND;
    }
    const std::string name = utf8_from_utf16(names_[member - 1]);
    std::string arguments;
    // rgvarg holds the last argument first, so counting down restores parameter order: three
    // arguments are visited as 2, 1, 0, and none at all ends the loop at once.
    for (UINT i = parameters->cArgs; i-- > 0;) {
        arguments += (arguments.empty() ? "" : ", ") + described(parameters->rgvarg[i]);
    }
    if (flags == DISPATCH_PROPERTYPUT) {
        const bool named = parameters->cNamedArgs == 1 && parameters->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
        calls.push_back("put " + name + " = " + arguments + (named ? "" : " (not named)"));
        // Only a VT_I4 put changes what a later get returns; any other type is just recorded.
        if (name == "ForeColor" && parameters->rgvarg[0].vt == VT_I4) {
            fore_colour_ = parameters->rgvarg[0].lVal;
        }
    } else if (flags == DISPATCH_PROPERTYGET) {
        calls.push_back("get " + name);
        if (result != nullptr) {
            com::Variant given(fore_colour_);
            // VariantCopy clears its destination first, so result must hold a valid VARIANT before
            // the copy.
            VariantInit(result);
            VariantCopy(result, fore_colour_to_give ? &*fore_colour_to_give : &given.value());
        }
    } else {
        calls.push_back("call " + name + "(" + arguments + ")");
    }
    // The current call is already in calls, so its size is this call's 1-based number: with
    // fail_at 2 the second call fails. A failing put has by then already changed the stored
    // colour.
    if (fail_at && calls.size() == *fail_at) {
        *exception = EXCEPINFO{};
        exception->scode = failure_scode;
        // Both strings are allocated for the caller, which has to free them, as COM requires for
        // EXCEPINFO.
        exception->bstrSource = SysAllocString(failure_source);
        exception->bstrDescription = SysAllocString(failure_description);
        return DISP_E_EXCEPTION;
    }
    return S_OK;
}

} // namespace vellum::testing
