#pragma once

// DispatchProxy: an object of one apartment in another, as IDispatch (for
// an object that has it) or as an enumerator (IEnumVARIANT, through an
// EnumVariantProxy). Each call is queued for the object's thread and run
// there; meanwhile the calling thread serves the calls that reach its own
// apartment, so a callback to one of its objects runs on it. Results,
// by-reference arguments, the exception record and error information come
// back with the reply. It answers for the object's dual and
// automation-compatible interfaces too, through an InterfaceProxy for each
// (made the first time it is asked for), whose IDispatch entries reach that
// interface's own IDispatch, and gives the object's type information as
// the registered library has it. Its apartment holds one proxy for each
// object (ApartmentChannel), so it counts its references itself: one that
// is going is never handed out again.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "vellum/com/com_ptr.h"
#include "vellum/platform/apartments/apartment_channel.h"
#include "vellum/platform/apartments/enum_variant_proxy.h"
#include "vellum/platform/apartments/export_reference.h"
#include "vellum/platform/apartments/interface_proxy.h"
#include "vellum/platform_api/dispatch.h"

namespace vellum::platform {

// What marshalling asks of one of our proxies: the reference it holds.
struct IProxyTarget : IUnknown {
    virtual const std::shared_ptr<ExportReference>& target() const noexcept = 0;
};

inline constexpr IID IID_IProxyTarget{0x5D1E7A10, 0x8C3B, 0x4F29, {0xA6, 0x14, 0x7E, 0x0B, 0x93, 0xC2, 0x5F, 0x01}};

} // namespace vellum::platform

template <>
constexpr const IID& vellum::com::iid_of<vellum::platform::IProxyTarget>()
{
    return vellum::platform::IID_IProxyTarget;
}

namespace vellum::platform {

class DispatchProxy final : public IDispatch, public IProxyTarget {
public:
    // A proxy of home (the calling thread's apartment) for the object that
    // target refers to, with one reference for the caller (com::make).
    DispatchProxy(std::shared_ptr<ApartmentChannel> home, std::shared_ptr<ExportReference> target) noexcept;
    DispatchProxy(const DispatchProxy&) = delete;
    DispatchProxy& operator=(const DispatchProxy&) = delete;

    // IUnknown (the identity); IDispatch and each registered dual or
    // automation-compatible interface that the object has, early-bound, or
    // IEnumVARIANT when the object is an enumerator; E_NOINTERFACE for the
    // rest, RPC_E_DISCONNECTED once the object's apartment has ended.
    STDMETHOD(QueryInterface)(REFIID riid, void** object) noexcept override;
    // QueryInterface; when known, riid is one the object is known to have,
    // whose face is made here without asking the object.
    HRESULT query(REFIID riid, bool known, void** object) noexcept;
    STDMETHOD_(ULONG, AddRef)() noexcept override;
    // Destroys the proxy at 0: it leaves its apartment and gives target back.
    STDMETHOD_(ULONG, Release)() noexcept override;
    // AddRef, unless the count has reached 0 and the proxy is going.
    bool try_add_ref() noexcept;

    // The object's own IDispatch, through the members below.
    STDMETHOD(GetTypeInfoCount)(UINT* count) noexcept override;
    STDMETHOD(GetTypeInfo)(UINT index, LCID locale, ITypeInfo** type_info) noexcept override;
    STDMETHOD(GetIDsOfNames)
    (REFIID riid, LPOLESTR* names, UINT name_count, LCID locale, DISPID* dispids) noexcept override;
    STDMETHOD(Invoke)
    (DISPID member, REFIID riid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
        UINT* argument_error) noexcept override;

    // IDispatch's members on the object's interface face (IID_IDispatch,
    // or a dual interface's, whose own IDispatch answers for its members).
    // As the object answers; RPC_E_DISCONNECTED once its apartment (or the
    // proxy's) has ended, RPC_E_WRONG_THREAD on a thread not of the proxy's
    // apartment.
    HRESULT type_info_count(REFIID face, UINT* count) noexcept;
    // The type information the object gives, loaded here from its
    // registered library; TYPE_E_LIBNOTREGISTERED when it is not registered.
    HRESULT type_info_of(REFIID face, UINT index, LCID locale, ITypeInfo** type_info) noexcept;
    HRESULT ids_of_names(REFIID face, REFIID riid, LPOLESTR* names, UINT name_count, LCID locale,
        DISPID* dispids) noexcept;
    // With the failures of GetIDsOfNames and those of carrying values
    // (DISP_E_BADVARTYPE for a type that cannot travel).
    HRESULT invoke(REFIID face, DISPID member, REFIID riid, LCID locale, WORD flags, DISPPARAMS* parameters,
        VARIANT* result, EXCEPINFO* exception, UINT* argument_error) noexcept;

    const std::shared_ptr<ExportReference>& target() const noexcept override { return target_; }

    // Runs work on the object's thread with the object's interface iid (as
    // its QueryInterface gives it) and waits for it, serving this
    // apartment's calls; the object's failure to give iid is the answer.
    // Error information of a failed call is carried back; the object's
    // thread keeps its own. Throws std::bad_alloc.
    HRESULT call(REFIID iid, const std::function<HRESULT(void* face)>& work);

private:
    ~DispatchProxy();

    // The face for riid (an early-bound interface or the enumerator), made
    // when the object has riid (asked of it unless known); E_NOINTERFACE
    // when it cannot be had, or the failure of asking. Throws std::bad_alloc.
    HRESULT face_for(REFIID riid, bool known, void** face);

    const std::shared_ptr<ApartmentChannel> home_;
    const std::shared_ptr<ExportReference> target_;
    std::atomic<ULONG> references_{1};
    std::mutex faces_mutex_;
    std::vector<std::unique_ptr<InterfaceProxy>> faces_;
    std::unique_ptr<EnumVariantProxy> enumerator_;
};

} // namespace vellum::platform
