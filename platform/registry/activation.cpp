/*
 * Turns a class or program identifier into a COM object from an in-process server named in the
 * registry. CLSIDFromProgID maps a program identifier to a class identifier, CoGetClassObject
 * finds the class's server module and asks its DllGetClassObject for a class object, and
 * CoCreateInstance uses that factory once and releases it. Both functions that return an object
 * set a non-null output to null first, so a failure on the way leaves no stale pointer.
 */
#include "vellum/platform_api/activation.h"

#include <string>
#include <string_view>

#include "vellum/com/bstr.h"
#include "vellum/com/com_ptr.h"
#include "vellum/conversions/text.h"
#include "vellum/platform/apartments/apartment_state.h"
#include "vellum/platform/out_of_memory.h"
#include "vellum/platform/registry/registry_text.h"
#include "vellum/platform/registry/server_library.h"
#include "vellum/platform_api/result_codes.h"

using vellum::platform::guid_text;
using vellum::platform::registry_text;

namespace {

// Leaves the description of a failure as the thread's error information.
void report_error(std::u16string_view source, const std::u16string& description)
{
    vellum::com::ComPtr<ICreateErrorInfo> creator;
    // Best effort: without a creator the caller still gets its failure code, just no description.
    if (FAILED(CreateErrorInfo(creator.put()))) {
        return;
    }
    const vellum::com::BStr source_text(source);
    const vellum::com::BStr description_text(description);
    creator->SetSource(source_text.get());
    creator->SetDescription(description_text.get());
    SetErrorInfo(0, creator.query<IErrorInfo>().get());
}

} // namespace

STDAPI CoGetClassObject(REFCLSID clsid, DWORD context, COSERVERINFO*, REFIID riid, LPVOID* object)
{
    if (object == nullptr) {
        return E_INVALIDARG;
    }
    *object = nullptr;
    if (!vellum::platform::in_apartment()) {
        return CO_E_NOTINITIALIZED;
    }
    // Only the in-process bit is tested, so a context that combines it with others passes.
    if ((context & CLSCTX_INPROC_SERVER) == 0) {
        return REGDB_E_CLASSNOTREG;
    }
    return vellum::platform::unless_registry_fails([&] {
        const auto server = registry_text(HKEY_CLASSES_ROOT, u"CLSID\\" + guid_text(clsid) + u"\\InprocServer32");
        if (!server || server->empty()) {
            return REGDB_E_CLASSNOTREG;
        }
        // Comes before exported_function, so a module that fails the check is not taken any
        // further.
        if (const HRESULT trusted = vellum::platform::check_server_module(*server); FAILED(trusted)) {
            return trusted;
        }
        // Tells two null results apart: a module that could not be loaded gives CO_E_DLLNOTFOUND,
        // one that loaded without the function gives CO_E_ERRORINDLL.
        bool loaded = false;
        const auto get_class_object = reinterpret_cast<LPFNGETCLASSOBJECT>(
            vellum::platform::exported_function(*server, "DllGetClassObject", loaded));
        if (!loaded) {
            return CO_E_DLLNOTFOUND;
        }
        if (get_class_object == nullptr) {
            return CO_E_ERRORINDLL;
        }
        // Asked before get_class_object is called, so a module built against another platform
        // library makes no object here; the error text names both.
        if (const auto other = vellum::platform::foreign_platform(*server)) {
            report_error(u"CoGetClassObject",
                u"The server module '" + *server + u"' was built against the platform library '" +
                    vellum::utf16_from_utf8(*other) + u"', not this process's; its host must use that one.");
            return CO_E_ERRORINDLL;
        }
        return get_class_object(clsid, riid, object);
    });
}

STDAPI CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, LPVOID* object)
{
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    IClassFactory* factory = nullptr;
    const HRESULT found =
        CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(found)) {
        return found;
    }
    const HRESULT created = factory->CreateInstance(outer, riid, object);
    // The created object does not depend on this reference to the factory, so it goes whether or
    // not CreateInstance succeeded.
    factory->Release();
    return created;
}

STDAPI CLSIDFromProgID(LPCOLESTR progid, LPCLSID clsid)
{
    if (progid == nullptr || clsid == nullptr) {
        return E_INVALIDARG;
    }
    const std::u16string_view name(progid);
    // A program identifier is one key name.
    if (name.empty() || name.find(u'\\') != std::u16string_view::npos) {
        // With a backslash, the lookup below would reach into a nested key.
        return CO_E_CLASSSTRING;
    }
    return vellum::platform::unless_registry_fails([&] {
        const auto text = registry_text(HKEY_CLASSES_ROOT, std::u16string(name) + u"\\CLSID");
        // A missing entry and a malformed identifier give the same answer; clsid is written only
        // on success.
        if (!text || FAILED(CLSIDFromString(text->c_str(), clsid))) {
            return CO_E_CLASSSTRING;
        }
        return S_OK;
    });
}
