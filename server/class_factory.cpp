/*
 * Answers requests for the picture class: get_class_object makes a factory, whose CreateInstance
 * makes a separate picture on each call. Both clear a non-null output pointer before refusing a
 * request, so a refusal leaves null there.
 */
#include "vellum/server/class_factory.h"

#include "vellum/server/error_result.h"
#include "vellum/server/guids.h"
#include "vellum/server/module_state.h"
#include "vellum/server/picture_object.h"

namespace vellum::server {

HRESULT PictureFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object) noexcept
{
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (outer != nullptr) {
        return CLASS_E_NOAGGREGATION;
    }
    // The temporary reference from make ends with this statement, so the one QueryInterface gives
    // keeps the picture alive; when riid is not supported, the picture is destroyed here.
    return to_hresult([&] { return com::make<PictureObject>()->QueryInterface(riid, object); });
}

HRESULT PictureFactory::LockServer(BOOL lock) noexcept
{
    lock_module(lock);
    return S_OK;
}

HRESULT get_class_object(REFCLSID clsid, REFIID riid, void** object) noexcept
{
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (clsid != CLSID_vl_Picture) {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return to_hresult([&] { return com::make<PictureFactory>()->QueryInterface(riid, object); });
}

} // namespace vellum::server
