/*
 * Stands in for an object that lives in another apartment. Work that needs the object goes through
 * call, which posts a closure to the object's apartment, serves the calling apartment until the
 * closure has run, and returns its answer. The IDispatch members check their pointers first, let
 * the closure fill locals of the waiting frame, and copy results out once call is back.
 * QueryInterface answers for the identity itself and gets other interfaces from face_for, which
 * keeps the faces it makes under faces_mutex_. Proxy and faces share one reference count.
 */
#include "vellum/platform/apartments/dispatch_proxy.h"

#include <atomic>
#include <string>
#include <vector>

#include "vellum/com/live_objects.h"
#include "vellum/platform/apartments/apartment_state.h"
#include "vellum/platform/apartments/carried_error.h"
#include "vellum/platform/apartments/marshalled_call.h"
#include "vellum/platform/out_of_memory.h"
#include "vellum/platform_api/error_info.h"

namespace vellum::platform {

DispatchProxy::DispatchProxy(std::shared_ptr<ApartmentChannel> home, std::shared_ptr<ExportReference> target) noexcept
    : home_(std::move(home))
    , target_(std::move(target))
{
    com::live_object_added();
}

DispatchProxy::~DispatchProxy()
{
    // The count is already 0 here, so try_add_ref refuses this proxy to anyone who still finds it
    // before it is forgotten.
    home_->forget_proxy(*this);
    // Given back now even if someone else still shares target_; the later release in
    // ExportReference's destructor then does nothing.
    target_->release();
    com::live_object_removed();
}

HRESULT DispatchProxy::QueryInterface(REFIID riid, void** object) noexcept { return query(riid, false, object); }

HRESULT DispatchProxy::query(REFIID riid, bool known, void** object) noexcept
{
    if (object == nullptr) {
        return E_POINTER;
    }
    // Without IDispatch, a request for IID_IDispatch falls through to face_for, which answers
    // E_NOINTERFACE.
    if (riid == IID_IUnknown || (riid == IID_IDispatch && target_->has_dispatch())) {
        *object = static_cast<IDispatch*>(this);
    } else if (riid == IID_IProxyTarget) {
        *object = static_cast<IProxyTarget*>(this);
    } else {
        *object = nullptr;
        const HRESULT found = unless_out_of_memory(E_OUTOFMEMORY, [&] { return face_for(riid, known, object); });
        if (FAILED(found)) {
            return found;
        }
    }
    AddRef();
    return S_OK;
}

ULONG DispatchProxy::AddRef() noexcept { return ++references_; }

ULONG DispatchProxy::Release() noexcept
{
    // Kept in a local because the members are gone after delete; the atomic decrement lets just
    // one thread see 0.
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

bool DispatchProxy::try_add_ref() noexcept
{
    ULONG count = references_.load();
    while (count != 0) {
        // A failed exchange loads the current count, so the loop retries with it and gives up at
        // 0. A plain increment could bring 0 back to 1 while the destructor runs.
        if (references_.compare_exchange_weak(count, count + 1)) {
            return true;
        }
    }
    return false;
}

HRESULT DispatchProxy::face_for(REFIID riid, bool known, void** face)
{
    const bool enumerator = riid == IID_IEnumVARIANT;
    if (!enumerator && !target_->has_dispatch()) {
        return E_NOINTERFACE;
    }
    const auto found = [&]() -> void* {
        if (enumerator) {
            return enumerator_ ? enumerator_->as_interface() : nullptr;
        }
        for (const auto& made : faces_) {
            if (made->layout_iid() == riid) {
                return made->as_interface();
            }
        }
        return nullptr;
    };
    {
        // The lock covers the search only. It must not be held across call, which serves other
        // calls while it waits: one of them could ask this proxy for a face on the same thread and
        // lock the mutex again.
        std::lock_guard lock(faces_mutex_);
        *face = found();
        if (*face != nullptr) {
            return S_OK;
        }
    }
    // Asked on the object's thread, where call gets the interface or fails.
    if (!known) {
        // The work is empty because call does the QueryInterface for riid itself; success means
        // that the object has it.
        const HRESULT asked = call(riid, [](void*) { return S_OK; });
        if (FAILED(asked)) {
            // These two mean that the question did not get through, so the caller is told that
            // instead of being told that the interface is absent.
            return asked == RPC_E_DISCONNECTED || asked == RPC_E_WRONG_THREAD ? asked : E_NOINTERFACE;
        }
    }
    // Searched again, since another request may have made the face while the lock was free; this
    // keeps it to one face for an interface.
    std::lock_guard lock(faces_mutex_);
    if (*face = found(); *face != nullptr) {
        return S_OK;
    }
    if (enumerator) {
        enumerator_ = std::make_unique<EnumVariantProxy>(*this);
        *face = enumerator_->as_interface();
        return S_OK;
    }
    auto made = InterfaceProxy::made_for(*this, riid);
    if (!made) {
        return E_NOINTERFACE;
    }
    // The vector owns the faces through pointers, so its growth does not move them and interface
    // pointers given out earlier stay good.
    faces_.push_back(std::move(made));
    *face = faces_.back()->as_interface();
    return S_OK;
}

HRESULT DispatchProxy::GetTypeInfoCount(UINT* count) noexcept { return type_info_count(IID_IDispatch, count); }

HRESULT DispatchProxy::GetTypeInfo(UINT index, LCID locale, ITypeInfo** type_info) noexcept
{
    return type_info_of(IID_IDispatch, index, locale, type_info);
}

HRESULT DispatchProxy::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT name_count, LCID locale,
    DISPID* dispids) noexcept
{
    return ids_of_names(IID_IDispatch, riid, names, name_count, locale, dispids);
}

HRESULT DispatchProxy::Invoke(DISPID member, REFIID riid, LCID locale, WORD flags, DISPPARAMS* parameters,
    VARIANT* result, EXCEPINFO* exception, UINT* argument_error) noexcept
{
    return invoke(IID_IDispatch, member, riid, locale, flags, parameters, result, exception, argument_error);
}

HRESULT DispatchProxy::type_info_count(REFIID face, UINT* count) noexcept
{
    if (count == nullptr) {
        return E_INVALIDARG;
    }
    *count = 0;
    return unless_out_of_memory(E_OUTOFMEMORY, [&] {
        // A local, so the object's thread never writes to the caller's pointer; the caller sees 0
        // unless the call succeeds.
        UINT found = 0;
        const HRESULT answer =
            call(face, [&](void* object) { return static_cast<IDispatch*>(object)->GetTypeInfoCount(&found); });
        *count = SUCCEEDED(answer) ? found : 0;
        return answer;
    });
}

HRESULT DispatchProxy::type_info_of(REFIID face, UINT index, LCID locale, ITypeInfo** type_info) noexcept
{
    if (type_info == nullptr) {
        return E_INVALIDARG;
    }
    *type_info = nullptr;
    return unless_out_of_memory(E_OUTOFMEMORY, [&] {
        // Type information does not travel: what it is does, and is found
        // again here.
        GUID type_guid{};
        TLIBATTR library{};
        const HRESULT answer = call(face, [&](void* object) {
            com::ComPtr<ITypeInfo> type;
            com::ComPtr<ITypeLib> type_lib;
            UINT entry = 0;
            TYPEATTR* type_attributes = nullptr;
            TLIBATTR* library_attributes = nullptr;
            HRESULT step = static_cast<IDispatch*>(object)->GetTypeInfo(index, locale, type.put());
            step = SUCCEEDED(step) ? type->GetTypeAttr(&type_attributes) : step;
            if (FAILED(step)) {
                return step;
            }
            // Copied out first, because the attributes belong to the type information and
            // ReleaseTypeAttr ends their life.
            type_guid = type_attributes->guid;
            type->ReleaseTypeAttr(type_attributes);
            step = type->GetContainingTypeLib(type_lib.put(), &entry);
            step = SUCCEEDED(step) ? type_lib->GetLibAttr(&library_attributes) : step;
            if (FAILED(step)) {
                return step;
            }
            library = *library_attributes;
            type_lib->ReleaseTLibAttr(library_attributes);
            return S_OK;
        });
        if (FAILED(answer)) {
            return answer;
        }
        com::ComPtr<ITypeLib> here;
        const HRESULT loaded =
            LoadRegTypeLib(library.guid, library.wMajorVerNum, library.wMinorVerNum, library.lcid, here.put());
        return FAILED(loaded) ? loaded : here->GetTypeInfoOfGuid(type_guid, type_info);
    });
}

HRESULT DispatchProxy::ids_of_names(REFIID face, REFIID riid, LPOLESTR* names, UINT name_count, LCID locale,
    DISPID* dispids) noexcept
{
    if ((name_count != 0 && names == nullptr) || (name_count != 0 && dispids == nullptr)) {
        return E_INVALIDARG;
    }
    return unless_out_of_memory(E_OUTOFMEMORY, [&] {
        std::vector<std::u16string> copies;
        for (UINT i = 0; i < name_count; ++i) {
            // A null entry is replaced, since a string cannot be built from a null pointer.
            copies.emplace_back(names[i] == nullptr ? u"" : names[i]);
        }
        // Filled in advance, so that an entry the object leaves alone comes out as unknown.
        std::vector<DISPID> found(name_count, DISPID_UNKNOWN);
        const IID interface_id = riid;
        bool ran = false;
        const HRESULT answer = call(face, [&](void* object) {
            ran = true;
            // GetIDsOfNames takes pointers to writable text, so it gets those of the copies, not
            // the caller's.
            std::vector<LPOLESTR> pointers;
            for (auto& copy : copies) {
                pointers.push_back(copy.data());
            }
            return static_cast<IDispatch*>(object)->GetIDsOfNames(interface_id, pointers.data(), name_count, locale,
                found.data());
        });
        // Depends on ran and not on success: GetIDsOfNames fails when one name is unknown but
        // still gives the ids of the others. For three names with the second unknown, the caller
        // gets two ids, DISPID_UNKNOWN between them, and the failure. If the object was never
        // reached, dispids is left as it was.
        if (ran) {
            std::copy(found.begin(), found.end(), dispids);
        }
        return answer;
    });
}

HRESULT DispatchProxy::invoke(REFIID face, DISPID member, REFIID riid, LCID locale, WORD flags, DISPPARAMS* parameters,
    VARIANT* result, EXCEPINFO* exception, UINT* argument_error) noexcept
{
    if (parameters == nullptr) {
        return E_INVALIDARG;
    }
    return unless_out_of_memory(E_OUTOFMEMORY, [&] {
        // Used on both sides in turn: prepared from the caller's arguments here, invoked on the
        // object's thread, and delivered here again after call has returned.
        MarshalledCall marshalled;
        const HRESULT prepared =
            marshalled.prepare(*parameters, result != nullptr, exception != nullptr, argument_error);
        if (FAILED(prepared)) {
            return prepared;
        }
        const IID interface_id = riid;
        const HRESULT answer = call(face, [&](void* object) {
            return marshalled.invoke(*static_cast<IDispatch*>(object), member, interface_id, locale, flags);
        });
        if (!marshalled.invoked()) {
            return answer;
        }
        const HRESULT delivered = marshalled.deliver(*parameters, answer, result, exception, argument_error);
        // A delivery failure shows only when the call itself succeeded. With answer
        // DISP_E_EXCEPTION and a failed delivery the caller still gets DISP_E_EXCEPTION; with S_OK
        // it gets the delivery's failure.
        return SUCCEEDED(answer) && FAILED(delivered) ? delivered : answer;
    });
}

HRESULT DispatchProxy::call(REFIID iid, const std::function<HRESULT(void* face)>& work)
{
    if (target_->released()) {
        return RPC_E_DISCONNECTED;
    }
    // A thread outside any apartment has null here and is refused too, as is one that left this
    // apartment and entered a new one.
    if (current_apartment() != home_) {
        return RPC_E_WRONG_THREAD;
    }
    // Lives on this stack: the object's thread touches it (and work) only
    // until it sets done.
    struct Outcome {
        std::atomic<bool> done{false};
        // Stays the answer when the closure runs unserved or the object is no longer exported.
        HRESULT answer = RPC_E_DISCONNECTED;
        CarriedError error;
    } outcome;
    // iid is a reference of the caller's; the closure takes this copy by value.
    const IID asked = iid;
    const bool queued = target_->apartment()->post(
        [&outcome, &work, asked, apartment = target_->apartment(), id = target_->id(), home = home_](bool served) {
            if (served) {
                if (const auto object = apartment->exported_object(id)) {
                    // GetErrorInfo takes the thread's own error information off it, so what is
                    // found after the work comes from this call. SetErrorInfo puts it back below,
                    // or clears the slot when there was none.
                    com::ComPtr<IErrorInfo> own;
                    GetErrorInfo(0, own.put());
                    // Lack of memory becomes an answer here; if the exception left the closure,
                    // done would never be set and the caller would go on waiting.
                    outcome.answer = unless_out_of_memory(E_OUTOFMEMORY, [&] {
                        com::ComPtr<IUnknown> face;
                        const HRESULT found = object->QueryInterface(asked, face.put_void());
                        return FAILED(found) ? found : work(face.get());
                    });
                    outcome.error.take_from_thread();
                    SetErrorInfo(0, own.get());
                }
            }
            // The last touch of the caller's stack: once done is set, the waiting thread may
            // return and destroy outcome and work. The store also publishes answer and error to
            // the thread that loads done. The wake after it goes through home, the closure's own
            // copy, which outlasts that frame.
            outcome.done.store(true);
            home->wake();
        });
    if (!queued) {
        return RPC_E_DISCONNECTED;
    }
    // Calls that reach this apartment run inside this wait, so the proxy can be entered again
    // before call returns; callers must hold no lock here.
    home_->serve_until([&] { return outcome.done.load(); }, std::nullopt);
    // After a success the calling thread's error information is left untouched.
    if (FAILED(outcome.answer)) {
        outcome.error.put_on_thread();
    }
    return outcome.answer;
}

} // namespace vellum::platform
