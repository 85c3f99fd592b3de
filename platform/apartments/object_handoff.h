#pragma once

// Handing an object (one with IDispatch, or an enumerator) from its
// apartment to another one: what the object's thread makes of it, and what
// the other thread turns that into.

#include <memory>

#include "vellum/platform/apartments/export_reference.h"

namespace vellum::platform {

// On the object's thread: a reference for another apartment. The calling
// thread's apartment hands the object out; for one of our proxies, the
// apartment it leads to counts one more reference to the object behind it,
// so the object never travels as a proxy of a proxy. CO_E_NOTINITIALIZED
// outside an apartment, E_NOINTERFACE for an object with neither IDispatch
// nor IEnumVARIANT, CO_E_OBJNOTCONNECTED for a proxy whose object's
// apartment has ended. known: an interface the object is known to have
// (the one object is given as), which the receiving side then makes its
// face for without a second round trip; IID_NULL when none is.
HRESULT marshal_object(IUnknown& object, std::unique_ptr<ExportReference>& reference, REFIID known = IID_NULL);
// On the receiving thread: interface riid of the object, for the calling
// thread's apartment. In the apartment that handed it out, the object
// itself; elsewhere the apartment's proxy for it (made the first time),
// which answers IUnknown, and IDispatch and the object's dual interfaces,
// or IEnumVARIANT, as the object does (E_NOINTERFACE for the rest); the
// reference's known interface is given in this one step.
// Consumes reference. CO_E_NOTINITIALIZED outside an apartment; E_OUTOFMEMORY.
HRESULT unmarshal_object(std::unique_ptr<ExportReference> reference, REFIID riid, void** object) noexcept;

} // namespace vellum::platform
