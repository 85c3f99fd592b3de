/*
 * Takes one IDispatch::Invoke across apartments in three steps on one object: prepare fills it,
 * invoke uses up the arguments and stores the reply, deliver empties the reply into the caller's
 * memory. An argument keeps its index in rgvarg through all of them, so deliver needs the same
 * DISPPARAMS that prepare read. Values are moved out along the way, so an instance serves one
 * call.
 */
#include "vellum/platform/apartments/marshalled_call.h"

#include "vellum/platform/values/variant_type_checks.h"

namespace vellum::platform {

HRESULT MarshalledCall::prepare(const DISPPARAMS& parameters, bool wants_result, bool wants_exception,
    const UINT* argument_error)
{
    // Null arrays pass only with a count of zero, and two arguments with three named ones are
    // refused.
    if ((parameters.cArgs != 0 && parameters.rgvarg == nullptr) || parameters.cNamedArgs > parameters.cArgs ||
        (parameters.cNamedArgs != 0 && parameters.rgdispidNamedArgs == nullptr)) {
        return E_INVALIDARG;
    }
    arguments_ = std::vector<Argument>(parameters.cArgs);
    for (UINT i = 0; i < parameters.cArgs; ++i) {
        const VARIANT& given = parameters.rgvarg[i];
        Argument& argument = arguments_[i];
        HRESULT copied = S_OK;
        if ((given.vt & VT_BYREF) != 0) {
            // VT_BYREF | VT_I4 is kept as VT_I4, which leaves VT_EMPTY to mean by value.
            argument.referenced = given.vt & ~VT_BYREF;
            copied = given.byref == nullptr ? E_INVALIDARG
                                            : argument.value.copy_from_reference(argument.referenced, given.byref);
        } else {
            copied = argument.value.copy_from(given);
        }
        if (FAILED(copied)) {
            return copied;
        }
    }
    named_.assign(parameters.rgdispidNamedArgs, parameters.rgdispidNamedArgs + parameters.cNamedArgs);
    wants_result_ = wants_result;
    wants_exception_ = wants_exception;
    wants_argument_error_ = argument_error != nullptr;
    // A callee that does not set it leaves the caller's value as it was.
    argument_error_ = argument_error != nullptr ? *argument_error : 0;
    return S_OK;
}

HRESULT MarshalledCall::invoke(IDispatch& object, DISPID member, REFIID riid, LCID locale, WORD flags)
{
    // Set before anything can fail: it tells that this step began, not that the object was
    // reached.
    invoked_ = true;
    const size_t count = arguments_.size();
    // homes owns the values and passed only borrows them, so passed is not cleared. homes must
    // keep its size, as byref points into its elements.
    std::vector<com::Variant> homes(count);
    std::vector<VARIANT> passed(count);
    for (size_t i = 0; i < count; ++i) {
        const HRESULT moved = arguments_[i].value.move_to(*homes[i].put());
        if (FAILED(moved)) {
            return moved;
        }
        const VARTYPE referenced = arguments_[i].referenced;
        if (referenced == VT_EMPTY) {
            passed[i] = homes[i].value();
        } else {
            VariantInit(&passed[i]);
            passed[i].vt = VT_BYREF | referenced;
            passed[i].byref =
                referenced == VT_VARIANT ? static_cast<void*>(homes[i].get()) : value_place(*homes[i].get());
        }
    }
    DISPPARAMS parameters{passed.data(), named_.data(), static_cast<UINT>(count), static_cast<UINT>(named_.size())};
    com::Variant result;
    EXCEPINFO exception{};
    const HRESULT answer =
        object.Invoke(member, riid, locale, flags, &parameters, wants_result_ ? result.put() : nullptr,
            wants_exception_ ? &exception : nullptr, wants_argument_error_ ? &argument_error_ : nullptr);
    // Done whatever the answer, since the strings need an owner; a record the object left
    // untouched is still all zero.
    take_exception(exception);

    HRESULT carried = wants_result_ && SUCCEEDED(answer) ? result_.copy_from(result.value()) : S_OK;
    std::vector<MarshalledValue> references(count);
    // By-reference values are copied back even when Invoke failed.
    for (size_t i = 0; i < count && SUCCEEDED(carried); ++i) {
        if (arguments_[i].referenced != VT_EMPTY) {
            carried = references[i].copy_from(homes[i].value());
        }
    }
    // All or none: after one failure references_ stays empty, and deliver then leaves the caller's
    // by-reference values alone.
    if (SUCCEEDED(carried)) {
        references_ = std::move(references);
    }
    // A failure to carry replaces only success: S_OK with E_OUTOFMEMORY gives E_OUTOFMEMORY, but
    // DISP_E_EXCEPTION stays.
    return SUCCEEDED(answer) && FAILED(carried) ? carried : answer;
}

void MarshalledCall::take_exception(EXCEPINFO& exception)
{
    // Run here on the object's thread, before the fields are read, because it may still fill them.
    if (exception.pfnDeferredFillIn != nullptr) {
        exception.pfnDeferredFillIn(&exception);
    }
    exception_.code = exception.wCode;
    exception_.source.attach(exception.bstrSource);
    exception_.description.attach(exception.bstrDescription);
    exception_.help_file.attach(exception.bstrHelpFile);
    exception_.help_context = exception.dwHelpContext;
    exception_.scode = exception.scode;
}

HRESULT MarshalledCall::deliver(DISPPARAMS& parameters, HRESULT answer, VARIANT* result, EXCEPINFO* exception,
    UINT* argument_error)
{
    HRESULT received = S_OK;
    if (result != nullptr && SUCCEEDED(answer)) {
        received = result_.move_to(*result);
    }
    for (size_t i = 0; i < references_.size(); ++i) {
        if (arguments_[i].referenced != VT_EMPTY) {
            const HRESULT stored =
                references_[i].move_to_reference(arguments_[i].referenced, parameters.rgvarg[i].byref);
            // The first failure is kept, while the remaining values are still stored.
            received = SUCCEEDED(received) ? stored : received;
        }
    }
    if (exception != nullptr && answer == DISP_E_EXCEPTION) {
        *exception = EXCEPINFO{};
        exception->wCode = exception_.code;
        // The caller owns the strings from here on and frees them.
        exception->bstrSource = exception_.source.detach();
        exception->bstrDescription = exception_.description.detach();
        exception->bstrHelpFile = exception_.help_file.detach();
        exception->dwHelpContext = exception_.help_context;
        exception->scode = exception_.scode;
    }
    if (argument_error != nullptr) {
        *argument_error = argument_error_;
    }
    return received;
}

} // namespace vellum::platform
