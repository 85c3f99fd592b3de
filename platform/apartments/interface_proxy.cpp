/*
 * Builds early-bound interfaces at run time from registered type information. layout_of turns an
 * interface's description into a vtable, with fixed functions for the IUnknown and IDispatch
 * entries and a libffi closure for each further one, and caches it. An InterfaceProxy points at
 * such a vtable, so clients call it like a compiled interface. A call to a closure passes through
 * closure_entry to forward, which copies the arguments, calls the same entry of the real object on
 * its thread through DispatchProxy::call, and copies the result back. An interface with one entry
 * that cannot be described this way is refused as a whole.
 */
#include "vellum/platform/apartments/interface_proxy.h"

#include <ffi.h>

#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <typeinfo>
#include <vector>

#include "vellum/platform/apartments/dispatch_proxy.h"
#include "vellum/platform/apartments/marshalled_value.h"
#include "vellum/platform/out_of_memory.h"
#include "vellum/platform/registry/registry_text.h"
#include "vellum/platform/values/variant_type_checks.h"

namespace vellum::platform {

namespace {

using com::ComPtr;

// One parameter or result as it travels: its VARIANT type (an interface
// pointer as VT_DISPATCH or VT_UNKNOWN, with the interface it is).
struct Travelling {
    VARTYPE vt = VT_EMPTY;
    IID iid = IID_NULL;
};

bool is_object(VARTYPE vt) { return vt == VT_DISPATCH || vt == VT_UNKNOWN; }

ffi_type* ffi_type_of(VARTYPE vt)
{
    switch (vt) {
    case VT_I1:
        return &ffi_type_sint8;
    case VT_UI1:
        return &ffi_type_uint8;
    case VT_I2:
    // VARIANT_BOOL is a signed 16-bit integer, with -1 for true, not a C++ bool.
    case VT_BOOL:
        return &ffi_type_sint16;
    case VT_UI2:
        return &ffi_type_uint16;
    case VT_I4:
    case VT_INT:
    case VT_ERROR:
        return &ffi_type_sint32;
    case VT_UI4:
    case VT_UINT:
        return &ffi_type_uint32;
    case VT_I8:
        return &ffi_type_sint64;
    case VT_UI8:
        return &ffi_type_uint64;
    case VT_R4:
        return &ffi_type_float;
    case VT_R8:
        return &ffi_type_double;
    // Of the types that travelling lets through, strings and interface pointers are left for this
    // case.
    default:
        return &ffi_type_pointer;
    }
}

// How a value of type travels, following aliases; nullopt for a type
// that does not (records, arrays, VARIANTs by value, pointers but to
// interfaces).
std::optional<Travelling> travelling(ITypeInfo& owner, const TYPEDESC& type)
{
    switch (type.vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR:
    case VT_I8:
    case VT_UI8:
    case VT_R4:
    case VT_R8:
    case VT_BSTR:
        return Travelling{type.vt};
    case VT_DISPATCH:
        return Travelling{VT_DISPATCH, IID_IDispatch};
    case VT_UNKNOWN:
        return Travelling{VT_UNKNOWN, IID_IUnknown};
    case VT_USERDEFINED:
    case VT_PTR: {
        const HREFTYPE reference = type.vt == VT_PTR ? type.lptdesc->hreftype : type.hreftype;
        // reference means something only when the pointer leads to a user-defined type. Others,
        // such as a pointer to a long or to another pointer, are refused before it is used.
        if (type.vt == VT_PTR && type.lptdesc->vt != VT_USERDEFINED) {
            return std::nullopt;
        }
        ComPtr<ITypeInfo> referenced;
        TYPEATTR* attributes = nullptr;
        if (FAILED(owner.GetRefTypeInfo(reference, referenced.put())) || FAILED(referenced->GetTypeAttr(&attributes))) {
            return std::nullopt;
        }
        std::optional<Travelling> found;
        if (type.vt == VT_USERDEFINED && attributes->typekind == TKIND_ALIAS) {
            // Resolved against the type information that declares the alias, because an HREFTYPE
            // holds only within its own ITypeInfo. An alias of an alias recurses until a plain
            // type is reached.
            found = travelling(*referenced.get(), attributes->tdescAlias);
        } else if (type.vt == VT_USERDEFINED && attributes->typekind == TKIND_ENUM) {
            // Automation enumerations are 32-bit integers.
            found = Travelling{VT_I4};
        } else if (type.vt == VT_PTR &&
                   (attributes->typekind == TKIND_DISPATCH || attributes->typekind == TKIND_INTERFACE)) {
            // A dual interface derives from IDispatch even when described in its vtable form, so
            // it travels as VT_DISPATCH; guid keeps which interface the pointer really is.
            const bool dispatch =
                attributes->typekind == TKIND_DISPATCH || (attributes->wTypeFlags & TYPEFLAG_FDUAL) != 0;
            found = Travelling{dispatch ? VT_DISPATCH : VT_UNKNOWN, attributes->guid};
        }
        referenced->ReleaseTypeAttr(attributes);
        return found;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

// One of the interface's own entries: where it stands, what it takes and
// gives, the call's description for libffi and the closure clients call.
struct ProxySlot {
    // Not copied or moved: the closure holds this slot's address as its data, and cif points into
    // argument_types.
    ProxySlot() = default;
    ProxySlot(const ProxySlot&) = delete;
    ProxySlot& operator=(const ProxySlot&) = delete;
    ~ProxySlot()
    {
        if (closure != nullptr) {
            ffi_closure_free(closure);
        }
    }

    // The entry's place counted from QueryInterface as 0, the same in our vtable and in the
    // object's.
    size_t index = 0;
    std::vector<Travelling> inputs;
    // What a final retval parameter points to; empty when the function gives back only its
    // HRESULT.
    std::optional<Travelling> result;
    // One for the interface pointer, one for each input and one for the result's pointer if there
    // is a result. libffi keeps a pointer to this array, so it must not change once cif is
    // prepared.
    std::vector<ffi_type*> argument_types;
    ffi_cif cif{};
    // libffi gives two addresses for one closure, which may differ: this one is for writing and
    // freeing it, code is the one to call and to put in the vtable.
    ffi_closure* closure = nullptr;
    void* code = nullptr;
};

// What every face of one interface shares, made once and kept for the
// process (its closures are code that faces may still point to).
struct ProxyLayout {
    IID iid{};
    GUID library{};
    WORD major = 0;
    WORD minor = 0;
    // Whether the four IDispatch entries follow the three of IUnknown.
    bool dispatch_based = false;
    std::vector<std::unique_ptr<ProxySlot>> slots;
    // The C++ ABI's prefix (offset to the top, type information), then the
    // entries; faces point past the prefix.
    std::vector<void*> vtable;
};

namespace {

// The C++ types that a face's vtable prefix names, so that code checking
// an object's dynamic type (UndefinedBehaviorSanitizer) finds an IUnknown
// or IDispatch there; the interface itself has no C++ type here.
struct UnknownBasedFace : IUnknown {};
struct DispatchBasedFace : IDispatch {};

constexpr size_t vtable_prefix = 2;

} // namespace

namespace {

// The interface pointer a client holds is the address of the InterfaceProxy itself, which must
// therefore begin with its vtable pointer.
InterfaceProxy& face_of(void* self) { return *static_cast<InterfaceProxy*>(self); }

// Carries one early-bound call to the object and its answer back.
HRESULT forward(InterfaceProxy& face, const ProxySlot& slot, void** arguments)
{
    const size_t count = slot.inputs.size();
    void* out = nullptr;
    if (slot.result) {
        // libffi passes the address of each argument, so one dereference gives the client's result
        // pointer. It stands right after the inputs, since arguments starts past the interface
        // pointer.
        out = *static_cast<void**>(arguments[count]);
        if (out == nullptr) {
            return E_POINTER;
        }
        // Done before anything can fail, so that a failed call leaves zero or a null pointer and
        // not the client's old bytes.
        std::memset(out, 0, referenced_size(slot.result->vt));
    }
    std::vector<MarshalledValue> inputs(count);
    for (size_t i = 0; i < count; ++i) {
        VARIANT value;
        VariantInit(&value);
        value.vt = slot.inputs[i].vt;
        // The members of a VARIANT's value union share one address, so llVal's serves for every
        // type here and only the type's own size is copied. value merely borrows the client's
        // string or interface pointer, which is why it is never cleared.
        std::memcpy(&value.llVal, arguments[i], referenced_size(value.vt));
        const HRESULT copied =
            is_object(value.vt) ? inputs[i].copy_from(value, slot.inputs[i].iid) : inputs[i].copy_from(value);
        if (FAILED(copied)) {
            return copied;
        }
    }
    MarshalledValue result;
    const IID iid = face.layout().iid;
    const HRESULT answer = face.owner().call(iid, [&](void* target) -> HRESULT {
        // Owns the arguments on the object's thread until the call is over and releases them
        // there, also when a later one fails to arrive.
        std::vector<com::Variant> homes(count);
        // Holds the address of each argument as libffi wants it. With two inputs and a result: 0
        // is the interface pointer, 1 and 2 the inputs, 3 the result's pointer. Without a result
        // the last stays null and unread, as cif describes one argument fewer.
        std::vector<void*> values(count + 2);
        void* self = target;
        values[0] = &self;
        for (size_t i = 0; i < count; ++i) {
            VARIANT& home = *homes[i].put();
            const HRESULT moved = inputs[i].move_to(home);
            if (FAILED(moved)) {
                return moved;
            }
            values[i + 1] = &home.llVal;
        }
        VARIANT given;
        VariantInit(&given);
        // The argument is itself a pointer to the result, so libffi needs the address of a
        // variable that holds that pointer.
        void* given_place = &given.llVal;
        values[count + 1] = &given_place;
        // libffi widens a small integer result to a full ffi_arg, so an HRESULT variable could be
        // too small to receive it.
        ffi_arg returned = 0;
        void* const* vtable = *static_cast<void* const* const*>(self);
        // Calls the object's own entry at the position the type library gives, with the interface
        // pointer as first argument.
        ffi_call(const_cast<ffi_cif*>(&slot.cif), FFI_FN(vtable[slot.index]), &returned, values.data());
        const auto called = static_cast<HRESULT>(returned);
        if (FAILED(called) || !slot.result) {
            return called;
        }
        // The type is set only after success; from here given owns what the object returned, and
        // VariantClear releases it once it has been copied.
        given.vt = slot.result->vt;
        const HRESULT carried =
            is_object(given.vt) ? result.copy_from(given, slot.result->iid) : result.copy_from(given);
        VariantClear(&given);
        // A success code other than S_OK, such as S_FALSE, is kept.
        return FAILED(carried) ? carried : called;
    });
    if (FAILED(answer) || !slot.result) {
        return answer;
    }
    VARIANT received;
    const HRESULT delivered = result.move_to(received);
    if (FAILED(delivered)) {
        return delivered;
    }
    // Ownership goes with the bytes: received is not cleared, so the string or interface reference
    // now belongs to the client.
    std::memcpy(out, &received.llVal, referenced_size(slot.result->vt));
    return answer;
}

void closure_entry(ffi_cif*, void* returned, void** arguments, void* data)
{
    const auto& slot = *static_cast<const ProxySlot*>(data);
    // The first argument of every entry is the interface pointer, which tells the face; data tells
    // only the slot, shared by all faces of the interface.
    InterfaceProxy& face = face_of(*static_cast<void**>(arguments[0]));
    // Lack of memory is turned into an answer here, because an exception must not pass through the
    // closure into the client's code.
    const HRESULT answer = unless_out_of_memory(E_OUTOFMEMORY, [&] { return forward(face, slot, arguments + 1); });
    *static_cast<ffi_arg*>(returned) = static_cast<ffi_arg>(static_cast<ffi_sarg>(answer));
}

// The IUnknown and IDispatch entries, which lead to the DispatchProxy.
HRESULT STDMETHODCALLTYPE face_query_interface(void* self, REFIID riid, void** object)
{
    return face_of(self).owner().QueryInterface(riid, object);
}
ULONG STDMETHODCALLTYPE face_add_ref(void* self) { return face_of(self).owner().AddRef(); }
ULONG STDMETHODCALLTYPE face_release(void* self) { return face_of(self).owner().Release(); }
// The IDispatch entries reach the interface's own IDispatch, which answers
// for the interface's members (an object may have several dual interfaces).
HRESULT STDMETHODCALLTYPE face_get_type_info_count(void* self, UINT* count)
{
    InterfaceProxy& face = face_of(self);
    return face.owner().type_info_count(face.layout_iid(), count);
}
HRESULT STDMETHODCALLTYPE face_get_type_info(void* self, UINT index, LCID locale, ITypeInfo** type_info)
{
    InterfaceProxy& face = face_of(self);
    return face.owner().type_info_of(face.layout_iid(), index, locale, type_info);
}
HRESULT STDMETHODCALLTYPE face_get_ids_of_names(void* self, REFIID riid, LPOLESTR* names, UINT count, LCID locale,
    DISPID* dispids)
{
    InterfaceProxy& face = face_of(self);
    return face.owner().ids_of_names(face.layout_iid(), riid, names, count, locale, dispids);
}
HRESULT STDMETHODCALLTYPE face_invoke(void* self, DISPID member, REFIID riid, LCID locale, WORD flags,
    DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception, UINT* argument_error)
{
    InterfaceProxy& face = face_of(self);
    return face.owner().invoke(face.layout_iid(), member, riid, locale, flags, parameters, result, exception,
        argument_error);
}

// The vtable form of iid as its registration describes it, or null.
ComPtr<ITypeInfo> registered_vtable_form(REFIID iid, ProxyLayout& layout)
{
    const std::u16string key = u"Interface\\" + guid_text(iid) + u"\\TypeLib";
    const auto library = registry_text(HKEY_CLASSES_ROOT, key);
    const auto version = registry_text(HKEY_CLASSES_ROOT, key, u"Version");
    if (!library || !version || FAILED(CLSIDFromString(library->c_str(), &layout.library))) {
        return {};
    }
    const size_t dot = version->find(u'.');
    const std::string text(version->begin(), version->end());
    // Both parts are hexadecimal, and strtoul stops at the dot: 1.a gives major 1 and minor 10.
    // Without a dot the minor version is 0.
    layout.major = static_cast<WORD>(std::strtoul(text.c_str(), nullptr, 16));
    layout.minor =
        dot == std::u16string::npos ? 0 : static_cast<WORD>(std::strtoul(text.c_str() + dot + 1, nullptr, 16));
    ComPtr<ITypeLib> type_lib;
    ComPtr<ITypeInfo> type;
    TYPEATTR* attributes = nullptr;
    if (FAILED(LoadRegTypeLib(layout.library, layout.major, layout.minor, LOCALE_NEUTRAL, type_lib.put())) ||
        FAILED(type_lib->GetTypeInfoOfGuid(iid, type.put())) || FAILED(type->GetTypeAttr(&attributes))) {
        return {};
    }
    // Copied, since the attributes may not be read after their release.
    const TYPEKIND kind = attributes->typekind;
    const WORD flags = attributes->wTypeFlags;
    type->ReleaseTypeAttr(attributes);
    if (kind == TKIND_DISPATCH && (flags & TYPEFLAG_FDUAL) != 0) {
        HREFTYPE reference = 0;
        ComPtr<ITypeInfo> vtable_form;
        // For a dual interface described as a dispinterface, index -1 leads to its other
        // description, the one with vtable offsets and HRESULT results.
        if (FAILED(type->GetRefTypeOfImplType(static_cast<UINT>(-1), &reference)) ||
            FAILED(type->GetRefTypeInfo(reference, vtable_form.put()))) {
            return {};
        }
        return vtable_form;
    }
    // A plain interface must be marked dual or automation-compatible; any other kind gives null.
    return kind == TKIND_INTERFACE && (flags & (TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION)) != 0 ? type
                                                                                                : ComPtr<ITypeInfo>();
}

// A new slot from a function of the vtable form, or null when one of its
// types does not travel.
std::unique_ptr<ProxySlot> slot_of(ITypeInfo& type, const FUNCDESC& function)
{
    auto slot = std::make_unique<ProxySlot>();
    // oVft is in bytes: with 8-byte pointers, 56 is entry 7, the first after IDispatch.
    slot->index = static_cast<size_t>(function.oVft) / sizeof(void*);
    slot->argument_types.push_back(&ffi_type_pointer);
    for (SHORT i = 0; i < function.cParams; ++i) {
        const ELEMDESC& parameter = function.lprgelemdescParam[i];
        const USHORT flags = parameter.paramdesc.wParamFlags;
        if ((flags & PARAMFLAG_FRETVAL) != 0 && i == function.cParams - 1 && parameter.tdesc.vt == VT_PTR) {
            // Described by what the pointer leads to: a BSTR* result travels as VT_BSTR, while the
            // entry itself takes a pointer.
            slot->result = travelling(type, *parameter.tdesc.lptdesc);
            if (!slot->result) {
                return nullptr;
            }
            slot->argument_types.push_back(&ffi_type_pointer);
            continue;
        }
        const auto input = travelling(type, parameter.tdesc);
        // Any other output, in-out parameters included, makes the interface one that cannot be
        // carried, as forward brings back a single result.
        if (!input || (flags & PARAMFLAG_FOUT) != 0) {
            return nullptr;
        }
        slot->inputs.push_back(*input);
        slot->argument_types.push_back(ffi_type_of(input->vt));
    }
    // forward reports its own failures as the entry's HRESULT, so a function returning anything
    // else is refused.
    if (function.elemdescFunc.tdesc.vt != VT_HRESULT ||
        ffi_prep_cif(&slot->cif, FFI_DEFAULT_ABI, static_cast<unsigned>(slot->argument_types.size()), &ffi_type_sint32,
            slot->argument_types.data()) != FFI_OK) {
        return nullptr;
    }
    slot->closure = static_cast<ffi_closure*>(ffi_closure_alloc(sizeof(ffi_closure), &slot->code));
    if (slot->closure == nullptr) {
        // Thrown and not returned as null, which would say that the interface itself cannot be
        // described.
        throw std::bad_alloc();
    }
    // The closure gets the slot's heap address, which stays the same when the unique_ptr moves
    // into the layout.
    if (ffi_prep_closure_loc(slot->closure, &slot->cif, closure_entry, slot.get(), slot->code) != FFI_OK) {
        return nullptr;
    }
    return slot;
}

// The layout of iid, made the first time; null when it cannot be made.
const ProxyLayout* layout_of(REFIID iid)
{
    static std::mutex mutex;
    // The byte order of the identifiers has no meaning; the map needs only some consistent order.
    static std::map<IID, std::unique_ptr<ProxyLayout>, bool (*)(const IID&, const IID&)> layouts(
        [](const IID& a, const IID& b) { return std::memcmp(&a, &b, sizeof(IID)) < 0; });
    // Held while the layout is made as well, so two threads asking at once do not build it twice.
    std::lock_guard lock(mutex);
    if (const auto found = layouts.find(iid); found != layouts.end()) {
        return found->second.get();
    }
    auto layout = std::make_unique<ProxyLayout>();
    layout->iid = iid;
    const ComPtr<ITypeInfo> type = registered_vtable_form(iid, *layout);
    TYPEATTR* attributes = nullptr;
    if (!type || FAILED(type->GetTypeAttr(&attributes))) {
        // A failure is not cached, so an interface whose library is registered later can still be
        // had.
        return nullptr;
    }
    const size_t slots = attributes->cbSizeVft / sizeof(void*);
    const WORD functions = attributes->cFuncs;
    type->ReleaseTypeAttr(attributes);
    // cFuncs counts the interface's own functions and cbSizeVft the whole table. With 8-byte
    // pointers, 80 bytes are 10 entries; 3 functions leave 7, so it derives from IDispatch. With 8
    // entries and 5 functions, 3 are left and it derives from IUnknown.
    layout->dispatch_based = slots >= 7 && slots - functions == 7;
    const size_t fixed = layout->dispatch_based ? 7 : 3;
    // Refuses an interface with another base in between: a base adding 2 entries to IUnknown and 4
    // functions of its own make 9 entries, not 3 + 4.
    if (slots != fixed + functions) {
        return nullptr;
    }
    // Null marks an entry as not yet filled, which the loop below relies on. The first prefix
    // element stays null as the offset to the top, 0.
    layout->vtable.assign(vtable_prefix + slots, nullptr);
    layout->vtable[1] =
        const_cast<std::type_info*>(layout->dispatch_based ? &typeid(DispatchBasedFace) : &typeid(UnknownBasedFace));
    void** entries = layout->vtable.data() + vtable_prefix;
    // Must keep the vtable order of IUnknown and then IDispatch; an interface without IDispatch
    // takes just the first three.
    const void* fixed_entries[] = {reinterpret_cast<void*>(&face_query_interface),
        reinterpret_cast<void*>(&face_add_ref), reinterpret_cast<void*>(&face_release),
        reinterpret_cast<void*>(&face_get_type_info_count), reinterpret_cast<void*>(&face_get_type_info),
        reinterpret_cast<void*>(&face_get_ids_of_names), reinterpret_cast<void*>(&face_invoke)};
    for (size_t i = 0; i < fixed; ++i) {
        entries[i] = const_cast<void*>(fixed_entries[i]);
    }
    for (UINT i = 0; i < functions; ++i) {
        FUNCDESC* function = nullptr;
        if (FAILED(type->GetFuncDesc(i, &function))) {
            return nullptr;
        }
        auto slot = slot_of(*type.get(), *function);
        type->ReleaseFuncDesc(function);
        // Each function must land on its own free entry past the fixed ones. As there are exactly
        // as many functions as such entries, none is left null when the loop ends.
        if (!slot || slot->index < fixed || slot->index >= slots || entries[slot->index] != nullptr) {
            return nullptr;
        }
        entries[slot->index] = slot->code;
        layout->slots.push_back(std::move(slot));
    }
    // Entries are never erased and the layouts are held by pointer, so pointers returned earlier
    // stay good as the map grows.
    return layouts.emplace(iid, std::move(layout)).first->second.get();
}

} // namespace

std::unique_ptr<InterfaceProxy> InterfaceProxy::made_for(DispatchProxy& owner, REFIID iid)
{
    const ProxyLayout* layout = layout_of(iid);
    // Null tells face_for to answer E_NOINTERFACE. The face keeps only references to its owner and
    // to the shared layout.
    return layout == nullptr ? nullptr : std::unique_ptr<InterfaceProxy>(new InterfaceProxy(owner, *layout));
}

const IID& InterfaceProxy::layout_iid() const noexcept { return layout_.iid; }

InterfaceProxy::InterfaceProxy(DispatchProxy& owner, const ProxyLayout& layout) noexcept
    : vtable_(layout.vtable.data() + vtable_prefix)
    , owner_(owner)
    , layout_(layout)
{
}

} // namespace vellum::platform
