/*
 * Represents an object of another apartment and carries IDispatch calls to it. GetIDsOfNames and
 * Invoke prepare copies of what the call needs, hand call() a piece of work, and pass results back
 * only if that work ran on the object. call() posts the work to the object's apartment and serves
 * the proxy's own apartment, home_, until the answer is there. target_ is the reference that leads
 * to the object, released with the proxy.
 */
#include "platform/dispatch_proxy.h"

#include <atomic>
#include <string>
#include <vector>

#include "com/live_objects.h"
#include "platform/apartment_state.h"
#include "platform/carried_error.h"
#include "platform/error_info.h"
#include "platform/marshalled_call.h"
#include "platform/out_of_memory.h"

namespace vellum::platform {

DispatchProxy::DispatchProxy(std::shared_ptr<ApartmentChannel> home, std::shared_ptr<ExportReference> target) noexcept
    : home_(std::move(home)), target_(std::move(target))
{
    com::live_object_added();
}

DispatchProxy::~DispatchProxy()
{
    home_->forget_proxy(*this);
    target_->release();
    com::live_object_removed();
}

HRESULT DispatchProxy::QueryInterface(REFIID riid, void** object) noexcept
{
    if (object == nullptr) {
        return E_POINTER;
    }
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
    } else if (riid == IID_IProxyTarget) {
        *object = static_cast<IProxyTarget*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG DispatchProxy::AddRef() noexcept { return ++references_; }

ULONG DispatchProxy::Release() noexcept
{
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

// Takes a reference only while the count is not zero; a plain increment could revive a proxy whose
// last Release is already deleting it. If the count changed meanwhile, the exchange fails, reloads
// it and the loop tests again.
bool DispatchProxy::try_add_ref() noexcept
{
    ULONG count = references_.load();
    while (count != 0) {
        if (references_.compare_exchange_weak(count, count + 1)) {
            return true;
        }
    }
    return false;
}

HRESULT DispatchProxy::GetTypeInfoCount(UINT* count) noexcept
{
    if (count == nullptr) {
        return E_INVALIDARG;
    }
    *count = 0;
    return S_OK;
}

HRESULT DispatchProxy::GetTypeInfo(UINT, LCID, ITypeInfo** type_info) noexcept
{
    if (type_info != nullptr) {
        *type_info = nullptr;
    }
    return DISP_E_BADINDEX;
}

HRESULT DispatchProxy::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT name_count, LCID locale, DISPID* dispids) noexcept
{
    if ((name_count != 0 && names == nullptr) || (name_count != 0 && dispids == nullptr)) {
        return E_INVALIDARG;
    }
    return unless_out_of_memory(E_OUTOFMEMORY, [&] {
        std::vector<std::u16string> copies;
        for (UINT i = 0; i < name_count; ++i) {
            copies.emplace_back(names[i] == nullptr ? u"" : names[i]);
        }
        // The object fills this buffer, and dispids is written only if the work ran, so a call
        // that never reached the object leaves the caller's array untouched. After a run even a
        // failing answer is copied, since GetIDsOfNames marks the unknown names with
        // DISPID_UNKNOWN beside its failure.
        std::vector<DISPID> found(name_count, DISPID_UNKNOWN);
        const IID interface_id = riid;
        bool ran = false;
        const HRESULT answer = call([&](IDispatch& object) {
            ran = true;
            std::vector<LPOLESTR> pointers;
            for (auto& copy : copies) {
                pointers.push_back(copy.data());
            }
            return object.GetIDsOfNames(interface_id, pointers.data(), name_count, locale, found.data());
        });
        if (ran) {
            std::copy(found.begin(), found.end(), dispids);
        }
        return answer;
    });
}

HRESULT DispatchProxy::Invoke(DISPID member, REFIID riid, LCID locale, WORD flags, DISPPARAMS* parameters,
                              VARIANT* result, EXCEPINFO* exception, UINT* argument_error) noexcept
{
    if (parameters == nullptr) {
        return E_INVALIDARG;
    }
    return unless_out_of_memory(E_OUTOFMEMORY, [&] {
        MarshalledCall marshalled;
        const HRESULT prepared = marshalled.prepare(*parameters, result != nullptr, exception != nullptr, argument_error);
        if (FAILED(prepared)) {
            return prepared;
        }
        const IID interface_id = riid;
        const HRESULT answer =
            call([&](IDispatch& object) { return marshalled.invoke(object, member, interface_id, locale, flags); });
        if (!marshalled.invoked()) {
            return answer;
        }
        const HRESULT delivered = marshalled.deliver(*parameters, answer, result, exception, argument_error);
        // The object's own failure wins; a failed delivery is reported only when the call itself
        // succeeded.
        return SUCCEEDED(answer) && FAILED(delivered) ? delivered : answer;
    });
}

HRESULT DispatchProxy::call(const std::function<HRESULT(IDispatch&)>& work)
{
    if (target_->released()) {
        return RPC_E_DISCONNECTED;
    }
    // The wait below serves home_, so the caller must be in that apartment.
    if (current_apartment() != home_) {
        return RPC_E_WRONG_THREAD;
    }
    // Lives on this stack: the object's thread touches it (and work) only
    // until it sets done.
    struct Outcome {
        std::atomic<bool> done{false};
        // Remains the answer when the work is not run: the post was not served, or the apartment
        // no longer exports the object.
        HRESULT answer = RPC_E_DISCONNECTED;
        CarriedError error;
    } outcome;
    // apartment, id and home are captured by value: once done is set, the waiting thread may
    // return and outcome is gone, yet home is still needed for the wake.
    const bool queued = target_->apartment()->post(
        [&outcome, &work, apartment = target_->apartment(), id = target_->id(), home = home_](bool served) {
            if (served) {
                if (const auto object = apartment->exported_object(id)) {
                    com::ComPtr<IErrorInfo> own;
                    // The object's thread may have error information of its own pending. It is set
                    // aside here and put back once the work's error has been taken.
                    GetErrorInfo(0, own.put());
                    outcome.answer = unless_out_of_memory(E_OUTOFMEMORY, [&] { return work(*object); });
                    outcome.error.take_from_thread();
                    SetErrorInfo(0, own.get());
                }
            }
            // Stored before the wake, so that the woken thread's test finds it true.
            outcome.done.store(true);
            home->wake();
        });
    if (!queued) {
        return RPC_E_DISCONNECTED;
    }
    // Serving while waiting lets the object call back into this apartment during the call without
    // the two sides blocking each other.
    home_->serve_until([&] { return outcome.done.load(); }, std::nullopt);
    if (FAILED(outcome.answer)) {
        outcome.error.put_on_thread();
    }
    return outcome.answer;
}

} // namespace vellum::platform
