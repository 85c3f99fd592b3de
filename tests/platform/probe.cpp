/*
 * Serves a small set of named members through IDispatch and records the threads on which that
 * happens. A caller turns a name into a number with GetIDsOfNames, and Invoke switches on that
 * number, checks the arguments and hands its answer back through give. Both entry points note
 * their thread in the ProbeRecord before doing anything else. The record is shared by a probe and
 * the children it makes, outlives them through its shared_ptr, and guards its fields with one
 * mutex, so a test can read it or wait on it from another thread.
 */
#include "tests/platform/probe.h"

#include <string>
#include <string_view>

#include "tests/platform/dispatch_call.h"
#include "tests/platform/test_server/dispatch_exception.h"
#include "tests/platform/test_server/member_names.h"
#include "vellum/com/variant.h"
#include "vellum/tokens/error_log.h"

namespace vellum::testing {

using vellum::com::Variant;

namespace {

// The numbers run on from 1 and tie the name table to the switch in Invoke; a new member needs an
// entry in all three places.
enum : DISPID {
    add_id = 1,
    count_id,
    bump_id,
    fail_id,
    call_back_id,
    keep_id,
    kept_id,
    child_id,
    same_id,
    log_id,
    log_text_id,
};

constexpr MemberName members[] = {
    {u"Add", add_id},
    {u"Count", count_id},
    {u"Bump", bump_id},
    {u"Fail", fail_id},
    {u"CallBack", call_back_id},
    {u"Keep", keep_id},
    {u"Kept", kept_id},
    {u"Child", child_id},
    {u"Same", same_id},
    {u"Log", log_id},
    {u"LogText", log_text_id},
};

// Converts rather than demands a BSTR, so a number is accepted as its text. The converted copy
// belongs to text.
HRESULT text_argument(const DISPPARAMS& parameters, Variant& text)
{
    if (parameters.cArgs != 1) {
        return DISP_E_BADPARAMCOUNT;
    }
    return VariantChangeType(text.put(), &parameters.rgvarg[0], 0, VT_BSTR);
}

// Unlike text_argument this converts nothing: a by-reference object or a VT_UNKNOWN is a type
// mismatch.
HRESULT object_argument(const DISPPARAMS& parameters, vellum::com::ComPtr<IDispatch>& object)
{
    if (parameters.cArgs != 1) {
        return DISP_E_BADPARAMCOUNT;
    }
    if (parameters.rgvarg[0].vt != VT_DISPATCH) {
        return DISP_E_TYPEMISMATCH;
    }
    object = vellum::com::ComPtr<IDispatch>(parameters.rgvarg[0].pdispVal);
    return S_OK;
}

// Moves value into the caller's VARIANT, which then owns any string or object in it. The old
// content is overwritten without being cleared, so result must hold nothing that needs freeing. A
// null result means the caller wants no answer, and that is still success.
HRESULT give(Variant value, VARIANT* result)
{
    if (result != nullptr) {
        *result = value.detach();
    }
    return S_OK;
}

} // namespace

void ProbeRecord::called() noexcept
{
    std::lock_guard lock(mutex_);
    last_call_thread_ = std::this_thread::get_id();
}

// The count goes up under the mutex before the notification, so a waiter cannot check the count
// and then miss the wake-up.
void ProbeRecord::destroyed() noexcept
{
    std::lock_guard lock(mutex_);
    destruction_thread_ = std::this_thread::get_id();
    ++destructions_;
    destroyed_.notify_all();
}

bool ProbeRecord::wait_until_destroyed(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // The predicate is tested before waiting, so an earlier destruction returns true at once, and
    // spurious wake-ups do not end the wait. The count is not reset: with several probes on one
    // record, the first destruction satisfies it.
    return destroyed_.wait_for(lock, timeout, [&] { return destructions_ > 0; });
}

std::thread::id ProbeRecord::last_call_thread() const
{
    std::lock_guard lock(mutex_);
    return last_call_thread_;
}

std::thread::id ProbeRecord::destruction_thread() const
{
    std::lock_guard lock(mutex_);
    return destruction_thread_;
}

int ProbeRecord::destructions() const
{
    std::lock_guard lock(mutex_);
    return destructions_;
}

HRESULT Probe::GetTypeInfoCount(UINT* count) noexcept
{
    *count = 0;
    return S_OK;
}

// Agrees with GetTypeInfoCount: with a count of zero, no index is valid.
HRESULT Probe::GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept { return DISP_E_BADINDEX; }

HRESULT Probe::GetIDsOfNames(REFIID, LPOLESTR* names, UINT name_count, LCID, DISPID* dispids) noexcept
{
    // A name lookup counts as a call too, so it also moves last_call_thread.
    record_->called();
    return dispids_of_names(members, names, name_count, dispids);
}

// The flags are ignored, so a member answers alike whether it is called as a method or read as a
// property.
HRESULT Probe::Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
    UINT*) noexcept
{
    record_->called();
    // An exception must not leave a noexcept method, so a failed allocation becomes a status.
    try {
        vellum::com::ComPtr<IDispatch> object;
        Variant text;
        HRESULT status = S_OK;
        switch (member) {
        case add_id:
            return add(*parameters, result);
        case count_id:
            return give(Variant(static_cast<int32_t>(count_)), result);
        case bump_id:
            return bump(*parameters);
        case fail_id:
            return dispatch_exception(exception, probe_error_source, probe_error_description, probe_error_number);
        case call_back_id:
            return call_back(*parameters, result);
        case keep_id:
            status = object_argument(*parameters, object);
            // Runs even when the argument was refused; object is then empty, and what was kept
            // before is dropped.
            kept_ = object;
            return status;
        case kept_id:
            return give(Variant(kept_.get()), result);
        case child_id:
            // Sharing record_ makes the child's calls and destruction show up in the same record
            // as its parent's.
            kept_ = vellum::com::ComPtr<IDispatch>(vellum::com::make<Probe>(record_).get());
            return give(Variant(kept_.get()), result);
        case same_id:
            return same(*parameters, result);
        case log_id:
            status = text_argument(*parameters, text);
            if (SUCCEEDED(status)) {
                // The length comes from the BSTR itself, so text with embedded nulls is passed
                // whole.
                vellum::AddError(std::u16string_view(text.value().bstrVal, SysStringLen(text.value().bstrVal)));
            }
            return status;
        case log_text_id:
            return give(Variant(std::u16string_view(vellum::ErrorLog())), result);
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT Probe::add(const DISPPARAMS& parameters, VARIANT* result)
{
    if (parameters.cArgs != 2) {
        return DISP_E_BADPARAMCOUNT;
    }
    int32_t sum = 0;
    // Arguments arrive last first in rgvarg, which makes no difference to a sum. Each is converted
    // to VT_I4, so "20" works as well as 20.
    for (UINT i = 0; i < 2; ++i) {
        Variant argument;
        const HRESULT converted = VariantChangeType(argument.put(), &parameters.rgvarg[i], 0, VT_I4);
        if (FAILED(converted)) {
            return converted;
        }
        sum += argument.value().lVal;
    }
    // Reached after both conversions succeeded, so refused calls are not counted.
    ++count_;
    return give(Variant(sum), result);
}

HRESULT Probe::bump(const DISPPARAMS& parameters)
{
    if (parameters.cArgs != 1) {
        return DISP_E_BADPARAMCOUNT;
    }
    // Each case changes the caller's own variable through the pointer in the argument; a value
    // passed without VT_BYREF falls to the default.
    const VARIANT& argument = parameters.rgvarg[0];
    switch (argument.vt) {
    case VT_BYREF | VT_I4:
        *argument.plVal += 1;
        return S_OK;
    case VT_BYREF | VT_BSTR: {
        // The text is copied before the old string is freed, since the new one is built from it.
        std::u16string text(*argument.pbstrVal, SysStringLen(*argument.pbstrVal));
        SysFreeString(*argument.pbstrVal);
        *argument.pbstrVal = SysAllocString((text + u"!").c_str());
        return S_OK;
    }
    case VT_BYREF | VT_CY:
        // A CY holds ten-thousandths, so 10000 is one whole unit: 1.25 is stored as 12500 and
        // becomes 22500, or 2.25.
        argument.pcyVal->int64 += 10000;
        return S_OK;
    // A DATE counts days, so this is the same time on the next day.
    case VT_BYREF | VT_DATE:
        *argument.pdate += 1;
        return S_OK;
    case VT_BYREF | VT_DECIMAL:
        // One more in the last place: 1.25 becomes 1.26.
        ++argument.pdecVal->Lo64;
        return S_OK;
    case VT_BYREF | VT_VARIANT:
        // Frees what the variable held before its bytes are overwritten.
        VariantClear(argument.pvarVal);
        *argument.pvarVal = Variant(u"bumped").detach();
        return S_OK;
    case VT_BYREF | VT_DISPATCH:
        if (*argument.ppdispVal != nullptr) {
            (*argument.ppdispVal)->Release();
        }
        // The caller's variable owns a reference to what it points at, so the probe adds one for
        // it.
        AddRef();
        *argument.ppdispVal = this;
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

HRESULT Probe::call_back(const DISPPARAMS& parameters, VARIANT* result)
{
    vellum::com::ComPtr<IDispatch> object;
    const HRESULT given = object_argument(parameters, object);
    if (FAILED(given)) {
        return given;
    }
    // Last argument first, as DISPPARAMS wants them: this is Add(20, 22), which gives 42.
    Variant arguments[] = {Variant(22), Variant(20)};
    return call_by_name(*object, u"Add", DISPATCH_METHOD, arguments, result);
}

HRESULT Probe::same(const DISPPARAMS& parameters, VARIANT* result)
{
    vellum::com::ComPtr<IDispatch> object;
    const HRESULT given = object_argument(parameters, object);
    return FAILED(given) ? given : give(Variant(object == kept_), result);
}

} // namespace vellum::testing
