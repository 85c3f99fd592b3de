#pragma once

// MarshalledCall: one Invoke carried to the object's apartment and its
// reply carried back. prepare and deliver run on the caller's thread,
// invoke on the object's; each step hands the next one only values that
// can travel.

#include <vector>

#include "vellum/com/bstr.h"
#include "vellum/platform/apartments/marshalled_value.h"

namespace vellum::platform {

class MarshalledCall {
public:
    // Copies the arguments (a by-reference one as the value it points to)
    // and notes which of the out-parameters the caller gave. The failures
    // of MarshalledValue::copy_from, E_INVALIDARG for a null reference.
    HRESULT prepare(const DISPPARAMS& parameters, bool wants_result, bool wants_exception, const UINT* argument_error);
    // Gives each argument a home on this thread (by-reference ones a value
    // to point to), calls object and copies back the result, the
    // by-reference values, the exception record and the argument error.
    // What the arguments held here is released before it returns. Invoke's
    // answer, or the failure to carry a value.
    HRESULT invoke(IDispatch& object, DISPID member, REFIID riid, LCID locale, WORD flags);
    bool invoked() const noexcept { return invoked_; }
    // After invoke, with its answer: stores the result (on success), the
    // new by-reference values (releasing the old ones), the exception record
    // (on DISP_E_EXCEPTION) and the argument error into what the caller
    // gave. The failure to receive a value, or S_OK.
    HRESULT deliver(DISPPARAMS& parameters, HRESULT answer, VARIANT* result, EXCEPINFO* exception,
        UINT* argument_error);

private:
    struct Argument {
        MarshalledValue value;
        // The type a by-reference argument points to; VT_EMPTY for one by value.
        VARTYPE referenced = VT_EMPTY;
    };
    struct Exception {
        WORD code = 0;
        com::BStr source;
        com::BStr description;
        com::BStr help_file;
        DWORD help_context = 0;
        SCODE scode = 0;
    };

    // Takes what the object's Invoke wrote into exception, running its
    // deferred fill-in first.
    void take_exception(EXCEPINFO& exception);

    std::vector<Argument> arguments_;
    std::vector<DISPID> named_;
    bool wants_result_ = false;
    bool wants_exception_ = false;
    bool wants_argument_error_ = false;

    bool invoked_ = false;
    MarshalledValue result_;
    // Filled only when every by-reference value has come back.
    std::vector<MarshalledValue> references_;
    Exception exception_;
    UINT argument_error_ = 0;
};

} // namespace vellum::platform
