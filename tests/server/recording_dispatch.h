#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vellum/com/implements.h"
#include "vellum/com/variant.h"

namespace vellum::testing {

// An automation object that answers any member name and keeps every call
// as one line with each argument's VARIANT type, in parameter order, such
// as "put ForeColor = I4 255", "get ForeColor" or "call Line(I2 6, R4& 10,
// R4& 20, R4& 30, R4& 40, I4 255)". It serves as a host's canvas and as a
// host's own selection. It can fail at a chosen call with an exception.
class RecordingDispatch final : public com::Implements<RecordingDispatch, IDispatch> {
public:
    std::vector<std::string> calls;

    // What a get of ForeColor gives; by default the VT_I4 last put.
    std::optional<VARIANT> fore_colour_to_give;
    // Names it does not have: GetIDsOfNames answers DISP_E_UNKNOWNNAME.
    std::vector<std::u16string> missing;
    // The 1-based call that fails with DISP_E_EXCEPTION; it is recorded.
    std::optional<size_t> fail_at;
    static constexpr HRESULT failure_scode = static_cast<HRESULT>(0x80041234);
    static constexpr const char16_t* failure_source = u"HostCanvas";
    static constexpr const char16_t* failure_description = u"The host refused";

    STDMETHOD(GetTypeInfoCount)(UINT* count) noexcept override;
    STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) noexcept override { return E_NOTIMPL; }
    STDMETHOD(GetIDsOfNames)
    (REFIID riid, LPOLESTR* names, UINT name_count, LCID locale, DISPID* dispids) noexcept override;
    STDMETHOD(Invoke)
    (DISPID member, REFIID riid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
        UINT* argument_error) noexcept override;

private:
    std::vector<std::u16string> names_;
    int32_t fore_colour_ = 0;
};

// "I2 6", "R4& 10", "BOOL -1", "BSTR text", "DISPATCH", "EMPTY"; others
// by their type number.
std::string described(const VARIANT& value);

} // namespace vellum::testing
