#pragma once

// The class object of vl_Picture: each creation makes a new, independent
// picture.

#include "vellum/com/implements.h"

namespace vellum::server {

class PictureFactory final : public com::ClassObject<PictureFactory> {
public:
    // CLASS_E_NOAGGREGATION for any outer object.
    STDMETHOD(CreateInstance)(IUnknown* outer, REFIID riid, void** object) noexcept override;
    STDMETHOD(LockServer)(BOOL lock) noexcept override;
};

// What DllGetClassObject answers, for a program that links the server in
// and asks it directly: a new PictureFactory as riid for the class
// identifier of vl_Picture, CLASS_E_CLASSNOTAVAILABLE for any other.
HRESULT get_class_object(REFCLSID clsid, REFIID riid, void** object) noexcept;

} // namespace vellum::server
