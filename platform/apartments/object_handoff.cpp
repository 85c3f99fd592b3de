/*
 * Carries an object between apartments in two steps. marshal_object, on the object's side, turns
 * it into an ExportReference, which names an apartment and an identifier within it.
 * unmarshal_object, on the receiving side, uses that up and gives back the object itself, a proxy
 * the apartment already holds, or a new proxy, tried in that order.
 */
#include "vellum/platform/apartments/object_handoff.h"

#include "vellum/com/implements.h"
#include "vellum/platform/apartments/apartment_state.h"
#include "vellum/platform/apartments/dispatch_proxy.h"
#include "vellum/platform/out_of_memory.h"

namespace vellum::platform {

HRESULT marshal_object(IUnknown& object, std::unique_ptr<ExportReference>& reference, REFIID known)
{
    const auto apartment = current_apartment();
    if (!apartment) {
        return CO_E_NOTINITIALIZED;
    }
    const com::ComPtr<IUnknown> given(&object);
    // Must come before the export below, which would otherwise hand out the proxy itself as the
    // object.
    if (const auto proxy = given.query<IProxyTarget>()) {
        reference = proxy->target()->duplicate();
        if (!reference) {
            return CO_E_OBJNOTCONNECTED;
        }
        reference->set_known_interface(known);
        return S_OK;
    }
    // An object with both interfaces counts as a dispatch object; the enumerator is asked for only
    // when IDispatch is absent.
    const bool has_dispatch = static_cast<bool>(given.query<IDispatch>());
    if (!has_dispatch && !given.query<IEnumVARIANT>()) {
        return E_NOINTERFACE;
    }
    const auto id = apartment->exported(given);
    if (!id) {
        return CO_E_NOTINITIALIZED;
    }
    reference = std::make_unique<ExportReference>(apartment, *id, has_dispatch);
    reference->set_known_interface(known);
    return S_OK;
}

HRESULT unmarshal_object(std::unique_ptr<ExportReference> reference, REFIID riid, void** object) noexcept
{
    *object = nullptr;
    const auto apartment = current_apartment();
    if (!apartment) {
        return CO_E_NOTINITIALIZED;
    }
    if (reference->apartment() == apartment) {
        const auto own = apartment->exported_object(reference->id());
        // The reference is used up whether or not the object was still there; its id had to be
        // read first.
        reference.reset();
        return own ? own->QueryInterface(riid, object) : CO_E_OBJNOTCONNECTED;
    }
    if (const auto held = apartment->held_proxy(*reference->apartment(), reference->id())) {
        // The proxy holds a reference of its own already.
        const bool known = reference->known_interface() == riid;
        reference.reset();
        // Every proxy an apartment holds is a DispatchProxy.
        return static_cast<DispatchProxy*>(held.get())->query(riid, known, object);
    }
    return unless_out_of_memory(E_OUTOFMEMORY, [&] {
        // Read now, because the move on the next line leaves reference null.
        const bool known = reference->known_interface() == riid;
        const auto proxy = com::make<DispatchProxy>(apartment, std::shared_ptr<ExportReference>(std::move(reference)));
        // Lets a later unmarshal_object for the same object find this proxy through held_proxy
        // instead of making a second one.
        apartment->hold_proxy(*proxy);
        return proxy->query(riid, known, object);
    });
}

} // namespace vellum::platform
